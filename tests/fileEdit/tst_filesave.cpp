/*
 * Qt Test cases for the save-as dialog. Each test shows a new-file editor page holding one text
 * item in a host widget. It opens a dialog that is given the page and the address of m_path, types
 * a name and presses Save or Cancel. It then checks the dialog's visibility and result, the label
 * and counter files written, the path handed back and the collected messages. The static checks
 * checkFileName and labelFileListed are also called directly.
 */
#include "devicepaths.h"
#include "fileedit.h"
#include "filesave.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicsview.h"
#include "messageprobe.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

const QString IllegalMessage = QStringLiteral("There are illegal characters in the file name, please rename it!");

// Yields empty bytes when the file cannot be opened, so a missing file and an empty one compare
// the same.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The load result is ignored; a label that fails to load counts zero items.
int labelItemCount(const QString &path)
{
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    view.loadSprFile(path);
    return scene.items().size();
}

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QWidget> m_host;
    QPointer<FileEdit> m_page;
    QString m_path;

    // A save-as dialog of an editor page holding one text item, shown.
    FileSave *openDialog()
    {
        // The dialog is a child of the editor page and writes the saved path into m_path.
        auto *dialog = new FileSave(m_page, &m_path);
        dialog->show();
        return dialog;
    }

    void typeAndSave(FileSave *dialog, const QString &name)
    {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
        dialog->findChild<QAbstractButton *>(QStringLiteral("saveToolBtn"))->click();
    }

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_page = new FileEdit(QString(), NewListedFile, m_host.data());
        m_host->show();
        m_page->scene()->addNewItem(Text);
        // Cleared so that each test sees only what its own dialog wrote.
        m_path.clear();
    }
    void cleanup()
    {
        // Messages are closed before the host, and with it the page and dialog, is destroyed.
        MessageProbe::closeAll();
        m_host.reset();
        m_env.reset();
    }

    void shouldAcceptOrRefuseTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Hyphen, underscore, Chinese characters, the vertical bar and the backquote are accepted;
        // the full stop, blank, slash and question mark are refused.
        QTest::newRow("hyphen") << "label-1" << true;
        QTest::newRow("underscore") << "label_1" << true;
        QTest::newRow("Chinese") << QStringLiteral("标签一") << true;
        QTest::newRow("vertical bar") << "a|b" << true;
        QTest::newRow("backquote") << "a`b" << true;
        QTest::newRow("full stop") << "label.1" << false;
        QTest::newRow("blank") << "label 1" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("question mark at the end") << "name?" << false;
        const QString refused = QStringLiteral(" '~!@#$%^&*()+=[]{}\\/><,.;:\"?");
        // Pins the length of the refused set at 29, so a character dropped from the literal fails
        // here rather than going unchecked.
        QCOMPARE(refused.size(), 29);
        for (const QChar c : refused)
            QTest::addRow("refused U+%04x", c.unicode()) << QStringLiteral("a") + c + QStringLiteral("b") << false;
    }
    void shouldAcceptOrRefuseTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(FileSave::checkFileName(name), accepted);

        FileSave *dialog = openDialog();
        typeAndSave(dialog, name);
        const QString path = QStringLiteral("Spray/") + name + QStringLiteral(".spr");
        // An accepted name closes the dialog, writes "Spray/<name>.spr", sets the path and shows
        // nothing. A refused one keeps the dialog open and shows the illegal-characters message
        // once.
        QCOMPARE(dialog->isVisible(), !accepted);
        QCOMPARE(QFile::exists(path), accepted);
        QCOMPARE(m_path, accepted ? path : QString());
        QCOMPARE(MessageProbe::take(), accepted ? QStringList() : QStringList { IllegalMessage });
        if (accepted)
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void shouldRefuseAnEmptyNameAndATakenOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("The file name can not be empty!");
        QTest::newRow("taken") << QStringLiteral("abc")
                               << QStringLiteral("The file name already exists,please rename!");
    }
    void shouldRefuseAnEmptyNameAndATakenOne()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The existing "abc.spr" must keep its bytes, and no counter file may be written for it.
        m_env->writeFile(QStringLiteral("Spray/abc.spr"), "kept as it is");
        FileSave *dialog = openDialog();
        typeAndSave(dialog, name);
        QCOMPARE(MessageProbe::take(), QStringList { message });
        QVERIFY(dialog->isVisible());
        QVERIFY(m_path.isEmpty());
        QCOMPARE(readFile(QStringLiteral("Spray/abc.spr")), QByteArray("kept as it is"));
        QVERIFY(!QFile::exists(DevicePaths::counterFilesDir() + QStringLiteral("abc.spr")));
    }

    void shouldWriteTheLabelItsCountersAndThePath()
    {
        m_page->scene()->addNewItem(SN);
        auto *sn = static_cast<GraphicsSerialNumberItem *>(m_page->scene()->selectedItems().first());
        // The serial number item is given counter 3, so the saved label holds two items and a
        // counter file holding CounterInfo is written beside it.
        sn->m_counterId = 3;
        FileSave *dialog = openDialog();
        typeAndSave(dialog, QStringLiteral("abc"));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_path, QStringLiteral("Spray/abc.spr"));
        QCOMPARE(labelItemCount(m_path), 2);
        const QByteArray counters = readFile(DevicePaths::counterFilesDir() + QStringLiteral("abc.spr"));
        QVERIFY2(counters.contains("CounterInfo"), counters.constData());
        QVERIFY(MessageProbe::shown().isEmpty());
        // The dialog stays a hidden child of the page.
        QVERIFY(m_page->findChildren<FileSave *>().contains(dialog));
    }

    void shouldWriteNothingWithoutAnEditorPage()
    {
        QWidget other;
        QString path = QStringLiteral("untouched");
        // A parent that is not an editor page makes saveLabelFile fail, leaving the path and both
        // folders untouched.
        FileSave dialog(&other, &path);
        QVERIFY(!dialog.saveLabelFile(QStringLiteral("abc")));
        QCOMPARE(path, QStringLiteral("untouched"));
        QVERIFY(!QFile::exists(QStringLiteral("Spray/abc.spr")));
        QVERIFY(!QFile::exists(DevicePaths::counterFilesDir() + QStringLiteral("abc.spr")));
    }

    void shouldCancelWithoutWriting()
    {
        FileSave *dialog = openDialog();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("abc"));
        // Cancel rejects the dialog even with a valid name typed, and nothing is written.
        dialog->findChild<QAbstractButton *>(QStringLiteral("cancelToolBtn"))->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(m_path.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("Spray/abc.spr")));
    }

    void shouldFindOnlyTheExactLabelFileName()
    {
        m_env->writeFile(QStringLiteral("Spray/a.spr"), "{}");
        m_env->writeFile(QStringLiteral("Spray/b.txt"), "");
        // The match is exact and case-sensitive and needs the extension. "b.txt" exists but is not
        // reported, so only label files count.
        QVERIFY(FileSave::labelFileListed(QStringLiteral("a.spr")));
        QVERIFY(!FileSave::labelFileListed(QStringLiteral("A.spr")));
        QVERIFY(!FileSave::labelFileListed(QStringLiteral("a")));
        QVERIFY(!FileSave::labelFileListed(QStringLiteral("b.txt")));
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestFileSave)
#include "tst_filesave.moc"
