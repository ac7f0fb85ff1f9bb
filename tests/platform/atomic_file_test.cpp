// Saving a file whole or not at all, on real files in a private folder: symbolic links are
// written through, anything but a regular file is refused and left as it is, an existing file
// keeps its permissions and owner, a read-only one is refused. Devices are reached only through
// a symbolic link to /dev/null, which must stay the device it is.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SaveProblem;

// A fresh folder under the system temporary directory for one test, removed with all its contents
// when the object goes out of scope; tests compare its listing to show no temporary file was left
// behind.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kdx-save-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in pattern's own buffer and creates the folder, so
        // pattern holds the real name afterwards; on failure the constructor throws so no test
        // runs without a folder.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        // Owner permissions are added back first so remove_all can enter and delete; errors are
        // ignored because a destructor must not throw.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // Lets a test write folder / "name" as with a path.
    fs::path operator/(const std::string &name) const { return path_ / name; }
    const fs::path &path() const { return path_; }
    // Every name in the folder, so that a test sees no temporary file was left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename().string());
        // directory_iterator yields entries in no fixed order, so they are sorted before being
        // compared with a sorted list.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    fs::path path_;
};

// Writes raw bytes over any existing contents; the temporary stream is flushed and closed at the
// end of the statement.
void write(const fs::path &file, const std::string &text) { std::ofstream(file, std::ios::binary) << text; }

std::string read(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a missing file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// followLinks chooses stat, which describes what a link reaches, or lstat, which describes the
// link itself; a failing call becomes a test failure and a zeroed struct is returned.
struct stat statusOf(const fs::path &file, bool followLinks = true) {
    struct stat status {};
    EXPECT_EQ((followLinks ? ::stat : ::lstat)(file.c_str(), &status), 0) << file;
    return status;
}

// A save that must be refused: what it is refused as, and that it and the check agree.
SaveProblem refusal(const fs::path &file) {
    // The check runs before the save, so it sees the path in the same state as the save.
    const std::optional<platform::SaveError> checked = platform::CheckSaveTarget(file);
    try {
        platform::SaveFileAtomically(file, std::string_view("new"));
    } catch (const platform::SaveError &error) {
        // Every refusal must have been predicted by CheckSaveTarget with the same SaveProblem, and
        // the message must name the file.
        EXPECT_TRUE(checked.has_value()) << "the check let " << file << " through";
        if (checked) {
            EXPECT_EQ(checked->problem(), error.problem());
        }
        EXPECT_NE(std::string(error.what()).find(error.file().filename().string()), std::string::npos)
            << error.what();
        return error.problem();
    }
    // Getting here means the save went through, which is recorded as a test failure.
    ADD_FAILURE() << file << " was saved";
    return SaveProblem::WriteFailed;
}

TEST(AtomicFile, NewFileGetsTheUmasksPermissions) {
    Folder folder;
    // umask 027 removes group write and every permission for others; expecting 0640 shows a newly
    // created file honours the process umask.
    const mode_t old = ::umask(027);
    platform::SaveFileAtomically(folder / "new.ZKZ", std::string_view("font"));
    ::umask(old);
    EXPECT_EQ(read(folder / "new.ZKZ"), "font");
    EXPECT_EQ(statusOf(folder / "new.ZKZ").st_mode & 07777, 0640u);
    // Only the new file is in the folder, so no temporary name remains.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"new.ZKZ"});
}

TEST(AtomicFile, ExistingFileIsReplacedAndKeepsItsPermissions) {
    Folder folder;
    // Each round writes longer old contents and sets a new mode; the save must replace the
    // contents and keep the mode exactly, execute bits of 0755 included.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        write(folder / "old.ZKZ", "an older, longer font file");
        ASSERT_EQ(::chmod((folder / "old.ZKZ").c_str(), mode), 0);
        platform::SaveFileAtomically(folder / "old.ZKZ", std::string_view("new"));
        EXPECT_EQ(read(folder / "old.ZKZ"), "new");
        EXPECT_EQ(statusOf(folder / "old.ZKZ").st_mode & 07777, mode);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"old.ZKZ"});
    }
}

// The superuser gives the file back to its owner; anyone else can keep a group of their own.
TEST(AtomicFile, ExistingFileKeepsItsOwnerAndGroup) {
    Folder folder;
    const fs::path file = folder / "shared.ini";
    write(file, "old");
    // Without superuser rights chown can only move the file to one of the user's own groups, so
    // the owner stays the effective user and a supplementary group other than the effective one is
    // looked for.
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        owner = 65534;
        group = 65534;
    } else {
        // getgroups with a zero size returns the number of groups, and a negative error result
        // becomes zero; the second call's result then trims the vector to the entries actually
        // filled.
        std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
        if (!groups.empty()) groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
        const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        // With no other group nothing could change, so the test is skipped instead of passing
        // without checking anything.
        if (other == groups.end()) GTEST_SKIP() << "no second group to give the file to";
        group = *other;
    }
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    platform::SaveFileAtomically(file, std::string_view("new"));
    const struct stat status = statusOf(file);
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
}

// One arrangement of links, created in order with each text relative to the folder; saved is the
// name handed to the save and target the file that must end up with the bytes.
struct LinkCase {
    const char *what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string saved;   // the name the save is given
    std::string target;  // the file that must hold the bytes
};

TEST(AtomicFile, SymbolicLinksAreWrittenThroughAndStayLinks) {
    const LinkCase cases[] = {
        {"relative link", {{"font.ZKZ", "real.ZKZ"}}, "font.ZKZ", "real.ZKZ"},
        {"link into a sub-folder", {{"font.ZKZ", "sub/real.ZKZ"}}, "font.ZKZ", "sub/real.ZKZ"},
        {"chain of links", {{"a", "b"}, {"b", "sub/../real.ZKZ"}}, "a", "real.ZKZ"},
        {"dangling link", {{"font.ZKZ", "sub/future.ZKZ"}}, "font.ZKZ", "sub/future.ZKZ"},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        // Both real.ZKZ and sub/real.ZKZ start as "old", so bytes landing in the wrong one show
        // up.
        fs::create_directory(folder / "sub");
        write(folder / "real.ZKZ", "old");
        write(folder / "sub/real.ZKZ", "old");
        for (const auto &[name, to] : c.links) fs::create_symlink(to, folder / name);
        // The expected target is the folder joined with the last link's text exactly as written,
        // so for the chain a to b to sub/../real.ZKZ the ".." is kept, not folded away.
        EXPECT_EQ(platform::SaveTarget(folder / c.saved), folder / c.links.back().second);
        platform::SaveFileAtomically(folder / c.saved, std::string_view("new"));
        EXPECT_EQ(read(folder / c.target), "new");
        for (const auto &[name, to] : c.links) {
            // lstat shows every link is still a link after the save, and its text is unchanged.
            EXPECT_TRUE(S_ISLNK(statusOf(folder / name, false).st_mode)) << name << " is no longer a link";
            EXPECT_EQ(fs::read_symlink(folder / name), to);
        }
    }
    Folder folder;
    // An absolute link is kept out of the table because its text depends on where the folder was
    // made; real.ZKZ does not exist yet, so the save creates it through the link.
    fs::create_symlink(fs::absolute(folder / "real.ZKZ"), folder / "absolute");
    platform::SaveFileAtomically(folder / "absolute", std::string_view("through"));
    EXPECT_EQ(read(folder / "real.ZKZ"), "through");
    EXPECT_TRUE(S_ISLNK(statusOf(folder / "absolute", false).st_mode));
}

TEST(AtomicFile, AnythingButARegularFileIsRefusedAndLeftAsItIs) {
    Folder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", folder / "null");
    fs::create_directory(folder / "folder");
    ::dev_t nullDevice = statusOf("/dev/null").st_rdev;

    // A FIFO, a link to a character device and a directory are all refused as NotRegularFile.
    EXPECT_EQ(refusal(folder / "fifo"), SaveProblem::NotRegularFile);
    EXPECT_EQ(refusal(folder / "null"), SaveProblem::NotRegularFile);
    EXPECT_EQ(refusal(folder / "folder"), SaveProblem::NotRegularFile);

    // Nothing was replaced: each entry keeps its type, /dev/null is still a character device with
    // the device number read before the refusals, and the directory stays empty.
    EXPECT_TRUE(S_ISFIFO(statusOf(folder / "fifo").st_mode));
    EXPECT_TRUE(S_ISLNK(statusOf(folder / "null", false).st_mode));
    EXPECT_TRUE(S_ISCHR(statusOf("/dev/null").st_mode));
    EXPECT_EQ(statusOf("/dev/null").st_rdev, nullDevice);
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"fifo", "folder", "null"}));
}

TEST(AtomicFile, ReadOnlyFileIsRefusedAndKept) {
    Folder folder;
    const fs::path file = folder / "kept.ZKZ";
    write(file, "kept");
    // No write permission for anyone: refused also for the superuser, whom access() would let in.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(refusal(file), SaveProblem::NotWritable);
    fs::create_symlink("kept.ZKZ", folder / "link");
    // A link to the read-only file is refused the same way, so writability is judged on the file
    // the link reaches.
    EXPECT_EQ(refusal(folder / "link"), SaveProblem::NotWritable);
    EXPECT_EQ(read(file), "kept");
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0444u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"kept.ZKZ", "link"}));
}

TEST(AtomicFile, OtherRefusalsNameTheirCause) {
    Folder folder;
    // Two links pointing at each other never resolve, which must come back as LinkLoop.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    EXPECT_EQ(refusal(folder / "loop-a"), SaveProblem::LinkLoop);
    // A parent folder that does not exist is reported as a folder that cannot be written.
    EXPECT_EQ(refusal(folder / "missing" / "font.ZKZ"), SaveProblem::FolderNotWritable);
    // An empty path and one ending in a slash both lack a final file name.
    EXPECT_EQ(refusal(""), SaveProblem::NoFileName);
    EXPECT_EQ(refusal(folder.path().string() + "/"), SaveProblem::NoFileName);
    // The refusals left no temporary file behind and did not replace the looping links.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"loop-a", "loop-b"}));
}

// new.ZKZ does not exist, old.ZKZ exists and is writable, and link reaches it; all three must
// pass, and checking must create, change or remove nothing.
TEST(AtomicFile, CheckPassesWhatCanBeSavedAndTouchesNothing) {
    Folder folder;
    write(folder / "old.ZKZ", "kept");
    fs::create_symlink("old.ZKZ", folder / "link");
    for (const char *name : {"new.ZKZ", "old.ZKZ", "link"}) {
        const std::optional<platform::SaveError> problem = platform::CheckSaveTarget(folder / name);
        EXPECT_FALSE(problem.has_value()) << name << ": " << (problem ? problem->what() : "");
    }
    EXPECT_EQ(read(folder / "old.ZKZ"), "kept");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link", "old.ZKZ"}));
}

}  // namespace
