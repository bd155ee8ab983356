#include "applicationlook.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QStyledItemDelegate>

#include <algorithm>

ApplicationLook::ApplicationLook(QObject *parent)
    : QObject(parent)
{
}

void ApplicationLook::install()
{
    if (!qApp || qApp->findChild<ApplicationLook *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ApplicationLook(qApp));
}

bool ApplicationLook::eventFilter(QObject *watched, QEvent *event)
{
    // Polished before its first layout; shown again after a page changed a range while it was hidden.
    if (event->type() != QEvent::Polish && event->type() != QEvent::Show)
        return false;
    if (auto *box = qobject_cast<QComboBox *>(watched))
        useStyledDelegate(box);
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(watched))
        fitTextField(box);
    return false;
}

void ApplicationLook::useStyledDelegate(QComboBox *box)
{
    QAbstractItemView *view = box->view();
    if (!qobject_cast<QStyledItemDelegate *>(view->itemDelegate()))
        box->setItemDelegate(new QStyledItemDelegate(view));
}

void ApplicationLook::fitTextField(QAbstractSpinBox *box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (box->buttonSymbols() != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // What a box of any width spends beside its text field, against what the style counts into the size hint.
    option.rect = QRect(0, 0, 1000, std::max(box->height(), box->minimumHeight()));
    QStyle *style = box->style();
    const int spent = option.rect.width()
        - style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box).width();
    const int counted
        = style->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(0, option.rect.height()), box).width();
    if (spent <= counted)
        return;
    // Only ever wider: the form's own minimum stays when it is wider already.
    const int width = box->sizeHint().width() + spent - counted;
    if (box->minimumWidth() < width)
        box->setMinimumWidth(width);
}
