#include "qtcommon/name_filters.h"

#include <QRegularExpression>
#include <QStringList>

namespace qtcommon {
namespace {

// One filter: its label as shown and its patterns in both cases.
QString eitherCase(const QString &filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open < 0 || !filter.endsWith(u')')) return filter;
    const QString label = filter.left(open).trimmed();
    const QStringList typed =
        filter.mid(open + 1, filter.size() - open - 2).split(QRegularExpression(QStringLiteral("[ ;]+")), Qt::SkipEmptyParts);
    QStringList patterns;
    for (const QString &pattern : typed)
        for (const QString &form : {pattern, pattern.toLower(), pattern.toUpper()})
            if (!patterns.contains(form)) patterns << form;
    // "(*.*) (*)" names itself by its first parenthesis; "Font Files (*.ttf)" by all of it.
    const QString shown = label.endsWith(u')') ? label : filter.trimmed();
    return shown + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

QString EitherCaseNameFilters(const QString &filters) {
    QStringList rewritten;
    for (const QString &filter : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) rewritten << eitherCase(filter);
    return rewritten.join(QStringLiteral(";;"));
}

}  // namespace qtcommon
