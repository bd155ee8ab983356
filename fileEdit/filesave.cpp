#include "filesave.h"
#include "ui_filesave.h"

#include "edittrace.h"
#include "fileedit.h"
#include "graphicsview.h"
#include "inputcontext.h"
#include "mymessagebox.h"

#include <QDir>
#include <QFile>

namespace {

const QString LabelFolder = QStringLiteral("Spray/");
const QString LabelExtension = QStringLiteral(".spr");

// Refused in a label name: blank and these ASCII punctuation characters (so a name never holds a dot).
const QString IllegalFileNameChars = QStringLiteral(" '~!@#$%^&*()+=[]{}\\/><,.;:\"?");

} // namespace

FileSave::FileSave(QWidget *parent, QString *filePathOut)
    : QDialog(parent)
    , ui(new Ui::FileSave)
    , m_fileEdit(qobject_cast<FileEdit *>(parent))
    , m_filePathOut(filePathOut)
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setFocusPolicy(Qt::ClickFocus);
}

FileSave::~FileSave()
{
    delete ui;
}

bool FileSave::checkFileName(const QString &name)
{
    for (const QChar c : name) {
        if (IllegalFileNameChars.contains(c))
            return false;
    }
    return true;
}

bool FileSave::saveLabelFile(const QString &name)
{
    if (name.isEmpty()) {
        MyMessageBox::showMsg(tr("The file name can not be empty!"), 5);
        return false;
    }
    const QString path = LabelFolder + name + LabelExtension;
    if (QFile::exists(path)) {
        MyMessageBox::showMsg(tr("The file name already exists,please rename!"), 5);
        return false;
    }
    if (!m_fileEdit) {
        qCDebug(lcEdit) << "save-as dialog without an editor page: nothing to save";
        return false;
    }
    if (!m_fileEdit->view()->saveSprFile(path))
        return false;
    if (m_filePathOut)
        *m_filePathOut = path;
    m_fileEdit->view()->saveSceneCounters(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    return true;
}

bool FileSave::labelFileListed(const QString &fileName)
{
    const QStringList labels
        = QDir(LabelFolder).entryList({ QStringLiteral("*") + LabelExtension }, QDir::Files | QDir::NoDotAndDotDot);
    return labels.contains(fileName, Qt::CaseSensitive);
}

void FileSave::on_saveToolBtn_clicked()
{
    // The button takes no focus: a word still being composed in the name ends there first, as it would on a move
    // to another field, so that the name saved is the one shown.
    InputContext::instance()->endCompositionIn(ui->lineEdit);
    const QString name = ui->lineEdit->text();
    if (!checkFileName(name)) {
        MyMessageBox::showMsg(tr("There are illegal characters in the file name, please rename it!"), 10);
        return;
    }
    if (saveLabelFile(name)) {
        accept();
        close();
    }
}

void FileSave::on_cancelToolBtn_clicked()
{
    close();
}
