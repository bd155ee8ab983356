// kjdcgen: writes the built-in Japanese dictionary images from Debian's IPAdic.
//   kjdcgen --ipadic DIR [--words FILE] --out DIR [--no-check]
// FILE: words to add (a printer's terms), see readAddedWords. Writes ja_dic_0.dat … ja_dic_6.dat and ja_rule.dat,
// then checks them; exits with 1 on any failure.

#include "selfcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

// Prints the message on stderr and returns 1, which main returns as its exit code for every
// failure.
int failWith(const QString &text)
{
    std::fprintf(stderr, "kjdcgen: %s\n", qPrintable(text));
    return 1;
}

// The rule image index gets ja_rule.dat and every other index i gets ja_dic_i.dat, e.g. 0 gives
// ja_dic_0.dat.
QString imageName(int index)
{
    return index == kjdc::RuleImageIndex ? QStringLiteral("ja_rule.dat") : QStringLiteral("ja_dic_%1.dat").arg(index);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString ipadic;
    QString outDir;
    QString words;
    bool check = true;
    // An option that needs a value matches only when a value follows. A trailing --out with
    // nothing after it, or any unknown argument, ends with the usage text.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--ipadic") && i + 1 < args.size())
            ipadic = args.at(++i);
        else if (args.at(i) == QLatin1String("--words") && i + 1 < args.size())
            words = args.at(++i);
        else if (args.at(i) == QLatin1String("--out") && i + 1 < args.size())
            outDir = args.at(++i);
        else if (args.at(i) == QLatin1String("--no-check"))
            check = false;
        else
            return failWith(QStringLiteral("usage: kjdcgen --ipadic DIR [--words FILE] --out DIR [--no-check]"));
    }
    if (ipadic.isEmpty() || outDir.isEmpty())
        return failWith(QStringLiteral("usage: kjdcgen --ipadic DIR [--words FILE] --out DIR [--no-check]"));

    QElapsedTimer timer;
    timer.start();
    kjdc::GeneratedDictionaries dictionaries;
    QString error;
    // Generation and the check run in memory, and nothing is written until both succeed.
    if (!kjdc::generateDictionaries(ipadic, words, &dictionaries, &error))
        return failWith(error);
    const qint64 generated = timer.elapsed();
    if (check && !kjdc::selfCheckDictionaries(dictionaries, &error))
        return failWith(QStringLiteral("self-check: ") + error);

    if (!QDir().mkpath(outDir))
        return failWith(QStringLiteral("cannot create %1").arg(outDir));
    qint64 total = 0;
    for (int i = 0; i < kjdc::ImageCount; ++i) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // image leaves its old file unchanged. Images written before the failure stay written.
        QSaveFile file(QDir(outDir).filePath(imageName(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(dictionaries.images[i]) != dictionaries.images[i].size()
            || !file.commit())
            return failWith(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        total += dictionaries.images[i].size();
    }

    std::printf("kjdcgen: %d entries, %d forms (%d conjugating words without forms), %d contexts, %d left and %d "
                "right parts of speech\n",
        dictionaries.entries, dictionaries.forms, dictionaries.unconjugated, dictionaries.contexts,
        dictionaries.rules.leftCount, dictionaries.rules.rightCount);
    for (int i = 0; i < kjdc::ImageCount; ++i) {
        // Only slots 0..6 have word lists, so any image past them reports 0 words.
        const int words = i < 7 ? dictionaries.slotWords.words[i].size() : 0;
        std::printf(
            "kjdcgen: %s %d bytes, %d words\n", qPrintable(imageName(i)), int(dictionaries.images[i].size()), words);
    }
    // The second figure is measured from the end of generation, so it also covers creating the
    // directory and writing the files.
    std::printf("kjdcgen: %lld bytes in all; generated in %lld ms, checked in %lld ms\n", total, generated,
        timer.elapsed() - generated);
    return 0;
}
