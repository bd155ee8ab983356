#include "mymessagebox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

MyMessageBox::MyMessageBox(QWidget *parent, int seconds, const QString &text, int mode)
    : QWidget(parent)
    , m_text(text)
{
    Q_UNUSED(mode)
    setObjectName(QStringLiteral("MyMessageBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("contentLabel"));
    label->setWordWrap(true);
    layout->addWidget(label);
    adjustSize();
    QTimer::singleShot(seconds * 1000, this, &QWidget::close);
}

MyMessageBox::~MyMessageBox() = default;

void MyMessageBox::showMsg(const QString &text, int seconds)
{
    auto *box = new MyMessageBox(nullptr, seconds, text, 0);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        box->move((r.width() - box->width()) / 2, (r.height() - box->height()) / 2);
    }
    box->show();
}
