#ifndef FILESAVEANSWER_H
#define FILESAVEANSWER_H

#include <QString>

// Answers the next modal save-as dialog (a widget named "FileSave") from the event loop: types name into its
// "lineEdit" and presses "saveToolBtn". When the dialog is still open afterwards (a refused name) and cancelIfRefused
// is set, "cancelToolBtn" closes it; refusedMessages (when not null) receives the message texts then on screen.
namespace ModalAnswer {

void nextFileSave(const QString &name, bool cancelIfRefused = true, QStringList *refusedMessages = nullptr);

} // namespace ModalAnswer

#endif // FILESAVEANSWER_H
