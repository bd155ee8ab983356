#ifndef APPLICATIONLOOK_H
#define APPLICATIONLOOK_H

#include <QObject>

class QAbstractSpinBox;
class QComboBox;

// Completes the application style sheet where Qt's style-sheet style falls short, for every widget of the program,
// those of pages built later included. One event filter on the application:
// - a combo box's list paints its rows through a styled item delegate, the only kind that the sheet's rules for the
//   list's items reach (a plain QListView set by a page already has one and is kept as it is);
// - a spin box (date and time boxes too) is at least as wide as its widest value and everything the style puts beside
//   its text field: the sheet puts one button on each side, but the style counts only one of them into the box's size
//   hint, which left the text field of a narrow box with no room at all.
class ApplicationLook : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the running application; a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ApplicationLook(QObject *parent);

    static void useStyledDelegate(QComboBox *box);
    static void fitTextField(QAbstractSpinBox *box);
};

#endif // APPLICATIONLOOK_H
