// The file a download starts from: read whole into the pending job, and the title a name is
// proposed from.
#pragma once

#include <string>

#include "printer/download_job.h"

namespace printer {

// Reads the whole file into job.SourceBuffer; false (buffer emptied) when it cannot be read
// or is empty.
bool LoadSourceFile(const std::string &path, DownloadJob &job);

// Why LoadSourceFile could not take the file, for the message's detail: "there is no file
// PATH", "PATH is a folder", the system's reason ("PATH: Permission denied"), or else "PATH is
// empty".
std::string SourceFileProblem(const std::string &path);

// The file's name without its folder and without its last extension: "my.font.ttf" → "my.font".
std::string FileTitle(const std::string &path);

}  // namespace printer
