#include "labeldelete.h"

#include "counter.h"
#include "printparameter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool deleteLabel(const QString &fileName)
{
    const QString folder = QStringLiteral("Spray/");
    // A counter file or print parameter file whose label is still there would be lost for it.
    if (fileName.isEmpty() || !QFile::remove(folder + fileName))
        return false;
    // A counter file that stays (a folder under its name, a folder that cannot be written) is a failure: a new label
    // of the name would take its values.
    deleteCounterFile(fileName);
    const QString counters = counterFilePath(fileName);
    const bool countersGone = counters.isEmpty() || !QFileInfo::exists(counters);
    // A new label of the same name starts from the print settings, not from the deleted one's.
    const QString parameters = perLabelSettingsPath(fileName);
    const QStringList others = QDir(folder).entryList({ QStringLiteral("*.spr") }, QDir::Files);
    if (!parameters.isEmpty() && std::none_of(others.cbegin(), others.cend(), [&parameters](const QString &other) {
            return perLabelSettingsPath(other) == parameters;
        }))
        QFile::remove(parameters);
    return countersGone;
}
