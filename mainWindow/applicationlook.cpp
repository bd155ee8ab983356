#include "applicationlook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QStyledItemDelegate>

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
    if (event->type() != QEvent::Polish)
        return false;
    if (auto *box = qobject_cast<QComboBox *>(watched))
        useStyledDelegate(box);
    return false;
}

void ApplicationLook::useStyledDelegate(QComboBox *box)
{
    QAbstractItemView *view = box->view();
    if (!qobject_cast<QStyledItemDelegate *>(view->itemDelegate()))
        box->setItemDelegate(new QStyledItemDelegate(view));
}
