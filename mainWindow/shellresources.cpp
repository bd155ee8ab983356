#include "shellresources.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>

void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

QIcon resourceIcon(const QString &path)
{
    static QHash<QString, QIcon> icons;
    static bool watching = false;
    if (!watching) {
        // Pictures go with the application object that they were made for.
        watching = true;
        qAddPostRoutine([] {
            icons.clear();
            watching = false;
        });
    }
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return *it;
}
