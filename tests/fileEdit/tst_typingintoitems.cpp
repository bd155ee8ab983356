#include "barcodeitem.h"
#include "barcodesetwidget.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "qabstractinputmethod.h"
#include "testenvironment.h"
#include "textsetwidget.h"
#include "timesetwidget.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

// Typing into the content and format fields of the item panels through the input context, while the selected item
// changes.
class TestTypingIntoItems : public QObject
{
    Q_OBJECT

    static InputContext *context() { return InputContext::instance(); }
    static void setLanguage(int mode) { context()->inputPanel()->keyboardForm()->setLanguage(mode); }
    static void type(const QString &letters)
    {
        for (const QChar c : letters)
            context()->currentInputMethod()->keyEvent(
                static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    static void key(Qt::Key k) { context()->currentInputMethod()->keyEvent(k, QStringLiteral(" "), Qt::NoModifier); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QWidget> m_host;
    GraphicsScene *m_scene = nullptr;

    GraphicsTextItem *addText(const QString &text)
    {
        m_scene->addNewItem(Text);
        auto *item = static_cast<GraphicsTextItem *>(m_scene->selectedItems().first());
        item->setPlainText(text);
        return item;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        context()->hideInputPanel();
    }
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
        m_scene = new GraphicsScene(m_host.get());
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }
    void cleanup()
    {
        context()->hideInputPanel();
        m_host.reset();
        QCoreApplication::processEvents();
    }

    // The operator composes in the content field of one item and then selects another item on the scene (the
    // field keeps the focus): the composition ends with the first item, as a change of field would end it, and
    // the next keys write only the second.
    void shouldEndACompositionWithItsItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("kept"); // what the first item holds once the composition has ended
        for (const char *kind : { "text", "barcode", "time" }) {
            QTest::addRow("%s pinyin", kind)
                << kind << int(InputContext::Chinese) << QStringLiteral("ni") << QStringLiteral("A");
            QTest::addRow("%s Japanese", kind)
                << kind << int(InputContext::Japanese) << QStringLiteral("ka") << QStringLiteral("A\u304B");
            QTest::addRow("%s Korean", kind)
                << kind << int(InputContext::Korean) << QStringLiteral("\u3131\u314F") << QStringLiteral("A\uAC00");
        }
    }
    void shouldEndACompositionWithItsItem()
    {
        QFETCH(QString, kind);
        QFETCH(int, language);
        QFETCH(QString, letters);
        QFETCH(QString, kept);

        std::function<QString()> firstText, secondText;
        std::function<void()> selectSecond;
        QWidget *field = nullptr;
        if (kind == QLatin1String("barcode")) {
            m_scene->addNewItem(Barcode);
            auto *first = static_cast<BarcodeItem *>(m_scene->selectedItems().first());
            first->setBarContent(QStringLiteral("A"));
            m_scene->addNewItem(Barcode);
            auto *second = static_cast<BarcodeItem *>(m_scene->selectedItems().first());
            second->setBarContent(QStringLiteral("B"));
            auto *panel = new BarcodeSetWidget(first, m_scene, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("contentLineEdit"));
            edit->setFocus();
            edit->end(false);
            field = edit;
            firstText = [first] { return first->zint().text(); };
            secondText = [second] { return second->zint().text(); };
            selectSecond = [panel, second] { panel->setItem(second); };
        } else if (kind == QLatin1String("time")) {
            // The format field: "A" and "B" are kept as they stand in a format.
            m_scene->addNewItem(Time);
            auto *first = static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
            first->setTimeFormat(QStringLiteral("A"));
            m_scene->addNewItem(Time);
            auto *second = static_cast<GraphicsTimeItem *>(m_scene->selectedItems().first());
            second->setTimeFormat(QStringLiteral("B"));
            auto *panel = new TimeSetWidget(first, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("timeTypeLineEdit"));
            edit->setFocus();
            edit->end(false);
            field = edit;
            firstText = [first] { return first->timeFormat(); };
            secondText = [second] { return second->timeFormat(); };
            selectSecond = [panel, second] { panel->setItem(second); };
        } else {
            GraphicsTextItem *first = addText(QStringLiteral("A"));
            GraphicsTextItem *second = addText(QStringLiteral("B"));
            auto *panel = new TextSetWidget(first, m_host.get());
            panel->show();
            auto *edit = panel->findChild<QTextEdit *>(QStringLiteral("textEdit"));
            edit->setFocus();
            edit->moveCursor(QTextCursor::End);
            field = edit;
            firstText = [first] { return first->toPlainText(); };
            secondText = [second] { return second->toPlainText(); };
            selectSecond = [panel, second] { panel->setItem(second); };
        }
        QVERIFY(field->hasFocus());
        setLanguage(language);
        type(letters);
        selectSecond();
        QCOMPARE(firstText(), kept);
        QCOMPARE(secondText(), QStringLiteral("B"));

        context()->currentInputMethod()->keyEvent(Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
        key(Qt::Key_Return);
        // Only the new key reaches the second item (beside its own text; Return may add a line break).
        QVERIFY(secondText().contains(QLatin1Char('x')));
        QCOMPARE(
            QString(secondText()).remove(QLatin1Char('x')).remove(QLatin1Char('\n')).trimmed(), QStringLiteral("B"));
        QCOMPARE(firstText(), kept);
    }
};

QTEST_MAIN(TestTypingIntoItems)
#include "tst_typingintoitems.moc"
