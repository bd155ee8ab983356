/*
 * Fills in and submits the save dialog through ModalAnswer::next, so the answer is spent on the
 * first modal even when that modal is not "FileSave" or lacks its field or button, and then
 * nothing happens. A dialog still visible after the click is taken as a refused name.
 */
#include "filesaveanswer.h"

#include "messageprobe.h"
#include "modalanswer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace ModalAnswer {

void nextFileSave(const QString &name, bool cancelIfRefused, QStringList *refusedMessages)
{
    next([name, cancelIfRefused, refusedMessages](QWidget *modal) {
        if (modal->objectName() != QLatin1String("FileSave"))
            return;
        auto *field = modal->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        auto *save = modal->findChild<QAbstractButton *>(QStringLiteral("saveToolBtn"));
        if (!field || !save)
            return;
        field->setText(name);
        save->click();
        if (!modal->isVisible())
            return;
        // Messages are read while the dialog is still open, before any cancel click.
        if (refusedMessages)
            *refusedMessages = MessageProbe::shown();
        if (cancelIfRefused)
            if (auto *cancel = modal->findChild<QAbstractButton *>(QStringLiteral("cancelToolBtn")))
                cancel->click();
    });
}

} // namespace ModalAnswer
