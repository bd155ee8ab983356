#include "mymessagebox.h"
#include "ui_mymessagebox.h"

#include "shellresources.h"
#include "styledbackground.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

MyMessageBox::MyMessageBox(QWidget *parent, int seconds, const QString &text, int mode)
    : QWidget(parent)
    , ui(new Ui::MyMessageBox)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    // Messages carry names from outside (a stick, a host): shown as written, never read as markup.
    ui->contentLabel->setTextFormat(Qt::PlainText);
    ui->contentLabel->setText(text);
    setStyleSheet(QStringLiteral("MyMessageBox{border:none;background-color:rgb(97,111,118);}"
                                 "QToolButton{background:rgba(0,0,0,0);border:none;}"
                                 "QLabel{color:rgb(255,255,255);}"));
    adjustSize();
    // A name with no blank to break at (a long path) would grow the window past both edges of the screen, its close
    // button with it: the window is held to the screen, and the text wraps there, a word too long for it cut off.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && width() > screen->size().width()) {
        ui->contentLabel->setWordWrap(true);
        ui->contentLabel->setMinimumWidth(1);
        setMaximumWidth(screen->size().width());
        adjustSize();
    }
    ui->closeToolButton->setIconSize(QSize(28, 28));
    ui->closeToolButton->setIcon(resourceIcon(QStringLiteral(":/image/msgClose.png")));
    m_text = text;
    if (mode == 1) {
        m_dotCount = 1;
        m_dotTimer = new QTimer(this);
        connect(m_dotTimer, &QTimer::timeout, this, &MyMessageBox::animateDots);
        m_dotTimer->start(500);
    }
    // Bound to the window: closing early by "X" deletes the pending shot with it.
    QTimer::singleShot(seconds * 1000, this, &QWidget::close);
}

MyMessageBox::~MyMessageBox()
{
    delete ui;
}

void MyMessageBox::showMsg(const QString &text, int seconds)
{
    auto *box = new MyMessageBox(nullptr, seconds, text, 0);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize screenSize = screen->size();
        box->move((screenSize.width() - box->width()) / 2, (screenSize.height() - box->height()) / 2);
    }
    box->show();
}

void MyMessageBox::setText(const QString &text)
{
    ui->contentLabel->setText(text);
}

void MyMessageBox::setIcon(const QString &path)
{
    ui->iconLabel->setPixmap(QPixmap(path));
}

void MyMessageBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void MyMessageBox::on_closeToolButton_clicked()
{
    close();
}

void MyMessageBox::animateDots()
{
    if (m_dotCount > 2)
        m_dotCount = 1;
    ui->contentLabel->setText(m_text + QString(m_dotCount, QLatin1Char('.')));
    ++m_dotCount;
}
