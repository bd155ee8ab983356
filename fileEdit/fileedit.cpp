#include "fileedit.h"

#include "accesslevel.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "mymessagebox.h"
#include "pagebutton.h"
#include "pagegate.h"
#include "styledbackground.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QVBoxLayout>

FileEdit::FileEdit(const QString &filePath, int mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_filePath(filePath)
    , m_scene(new GraphicsScene(this))
    , m_view(new GraphicsView)
    , m_editArea(new QWidget(this))
{
    setObjectName(QStringLiteral("FileEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (parent)
        setGeometry(parent->rect());

    m_view->setObjectName(QStringLiteral("graphicsView"));
    m_view->setScene(m_scene);
    // The view deletes itself on close; as a child of the edit area it goes with the page.
    m_view->setParent(m_editArea);
    auto *okBtn = pageButton(QStringLiteral("okBtn"), tr("OK"), m_editArea);
    auto *toPrintBtn = pageButton(QStringLiteral("toPrintBtn"), tr("To Print"), m_editArea);
    toPrintBtn->setVisible(mode == NewFile);
    auto *cancelBtn = pageButton(QStringLiteral("cancelBtn"), tr("Cancel"), this);

    auto *editLayout = new QVBoxLayout(m_editArea);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(toPrintBtn);
    buttons->addWidget(okBtn);
    editLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editArea, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancelBtn);
    layout->addLayout(bottom);

    connect(okBtn, &QToolButton::clicked, this, &FileEdit::onOk);
    connect(toPrintBtn, &QToolButton::clicked, this, &FileEdit::onToPrint);
    connect(cancelBtn, &QToolButton::clicked, this, &QWidget::close);

    if (!m_filePath.isEmpty())
        m_view->loadSprFile(m_filePath);
    checkAccessLevel();
}

void FileEdit::checkAccessLevel()
{
    if (!applyAccessGate({ m_editArea }, editLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void FileEdit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

bool FileEdit::saveLabel()
{
    if (m_filePath.isEmpty()) {
        bool ok = false;
        const QString name
            = QInputDialog::getText(this, tr("Save As"), tr("File name:"), QLineEdit::Normal, QString(), &ok).trimmed();
        if (!ok)
            return false;
        // A name stays inside the label folder.
        if (name.isEmpty() || name.contains(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")))) {
            MyMessageBox::showMsg(tr("Invalid file name."), 10);
            return false;
        }
        const QString path = QStringLiteral("Spray/") + name + QStringLiteral(".spr");
        if (QFileInfo::exists(path)
            && QMessageBox::question(this, tr("Tips"), tr("%1 exists already. Replace it?").arg(name))
                != QMessageBox::Yes)
            return false;
        if (!m_view->saveSprFile(path))
            return false;
        // A label with items needs its counter file; a failed write has shown its message.
        if (!m_view->labelScene()->items().isEmpty() && !m_view->saveSceneCounters(name + QStringLiteral(".spr")))
            return false;
        m_filePath = path;
        return true;
    }
    return m_view->saveSprFile(m_filePath);
}

void FileEdit::onOk()
{
    if (!saveLabel())
        return;
    if (m_mode == EditCurrentFile)
        emit refreshCurPrintFile();
    else if (m_mode == EditListedFile || m_mode == NewListedFile)
        emit loadFile(QFileInfo(m_filePath).completeBaseName());
    close();
}

void FileEdit::onToPrint()
{
    if (!saveLabel())
        return;
    emit loadFile(m_filePath);
    close();
}
