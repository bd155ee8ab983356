// Times of the Japanese input method on the built-in dictionaries, typing through the input context into a focused
// line edit with the keyboard panel wired (the candidate bar is refilled, not painted): the first switch to
// Japanese (the method and its engine made, the dictionary images checked; target under 100 ms), then 20 sentences
// of 20 to 30 kana typed in romaji, each followed by Space, Left three times, Right three times and Enter; then 30
// "の" keys and Space. Median and worst per kind of key; target under 16 ms a key at worst.
//   QT_QPA_PLATFORM=offscreen bench_japanese [runs]
#include "benchinput.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "qabstractinputmethod.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *const Sentences[] = {
    "watashihamainichidenshadegakkouniikimasu", // わたしはまいにちでんしゃでがっこうにいきます
    "kyouhatenkigayoinodekouenwosanposhimasu",
    "ashitanoasahatomodachitoekimaedeaimasu",
    "kinouhatotemoosokumadeshigotowoshiteimashita",
    "kononihongonohonhatotemoomoshiroidesu",
    "atarashiikurumawokattanodetanoshiidesu",
    "watashinokazokuhatoukyounisundeimasu",
    "oishiiryourinoshikatawohahakaranaraimashita",
    "denshanonakadeshinbunwoyondeimashita",
    "kodomotachihakouendegenkiniasondeimasu",
    "senseinisukoshimuzukashiishitsumonwoshimashita",
    "raishuunodoyoubinitomodachitoeigawomimasu",
    "amegakyuunifuttekitanodekasawomottekimashita",
    "konbanhaoishiisakanawotabetaitoomoimasu",
    "watashihamaiasako-hi-wonondekarakaishaniikimasu",
    "byouinnnomaenoyakkyokudekusuriwomoraimashita",
    "natsuyasuminihakazokutoumiheikitaidesu",
    "ongakuwokikinagarabenkyousurunogasukidesu",
    "toshokandeomoshiroihonwosagashimashita",
    "tenkiyohoudehaashitahagogokaraharerusoudesu",
};

void key(InputContext *context, Qt::Key code, const QString &text)
{
    context->currentInputMethod()->keyEvent(code, text, Qt::NoModifier);
}

int benchMethod(int runs)
{
    QTemporaryDir dir; // whatever the keyboard writes lands here
    QDir::setCurrent(dir.path());
    InputContext *context = InputContext::instance();
    QLineEdit edit;
    KeyboardInputWidget *panel = showPanelOverField(edit);
    if (!panel)
        return 1;

    report("first switch to Japanese",
        figuresOf({ timed([&] { panel->keyboardForm()->setLanguage(InputContext::Japanese); }) }),
        "(once; target < 100000 us)");
    if (context->currentInputMethod()->metaObject()->className() != QByteArray("JapaneseInputMethod"))
        return 1;

    // Per kind of key, every run of every sentence.
    QMap<QString, std::vector<qint64>> times;
    const auto press = [&](const char *kind, Qt::Key code, const QString &text) {
        times[QString::fromLatin1(kind)].push_back(timed([&] { key(context, code, text); }));
    };
    const QString blank = QStringLiteral(" ");
    for (int run = 0; run < runs; ++run) {
        for (const char *sentence : Sentences) {
            for (QChar letter : QString::fromLatin1(sentence))
                press("letter", Qt::Key(0), QString(letter));
            press("Space (conversion)", Qt::Key_Space, blank);
            for (int i = 0; i < 3; ++i)
                press("Left (first clause shorter)", Qt::Key_Left, blank);
            for (int i = 0; i < 3; ++i)
                press("Right (first clause longer)", Qt::Key_Right, blank);
            press("Enter (first clause committed)", Qt::Key_Return, blank);
            context->currentInputMethod()->reset();
            edit.clear();
        }
        for (int i = 0; i < 30; ++i)
            press("kana key (30 no in a row)", Qt::Key(0), QStringLiteral("の"));
        press("Space after 30 no", Qt::Key_Space, blank);
        context->currentInputMethod()->reset();
        edit.clear();
    }
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        report(qPrintable(QStringLiteral("%1 (%2 keys)").arg(it.key()).arg(it.value().size())), figuresOf(it.value()),
            "(target < 16000 us a key at worst)");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    initInputWidgetResources();
    return benchMethod(runs);
}
