// Reads a 100,000-row, 5-column external data file as ".txt" and as ".xlsx" through ExternDataManage, each in a
// fresh child process, and prints rows per second, MB/s of the text, memory (peak resident size, its growth over the
// read, and the size of the table itself), and the time to unpack the spreadsheet's worksheet alone; each in several
// rounds, with the median of each and of the spreadsheet's ratio to the unpacking.
//
//   bench_externdata [rows] [rounds]

#include "externdatamanage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtConcurrent>
#include <algorithm>
#include <cstdio>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

constexpr int Columns = 5;

// Cell texts of one row, as the readers give them back.
QStringList rowCells(int row)
{
    return { QStringLiteral("P%1").arg(row, 7, 10, QLatin1Char('0')),
        QStringLiteral("Batch %1").arg(QChar('A' + row % 10)), QString::number(100000 + row),
        QString::number(row * 0.25), QStringLiteral("Line %1 shift %2").arg(row % 7).arg(row % 3) };
}

bool writeText(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int r = 0; r < rows; ++r) {
        chunk += rowCells(r).join(QLatin1Char(',')).toUtf8() + '\n';
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return true;
}

bool writePart(QuaZip &zip, const QString &name, const QByteArray &content)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    file.write(content);
    file.close();
    return file.getZipError() == 0;
}

// Strings go to the shared-string table (as spreadsheet programs write them), numbers stay numbers.
bool writeSpreadsheet(const QString &path, int rows)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray relNs = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    bool ok = writePart(zip, "[Content_Types].xml",
                  "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>")
        && writePart(zip, "xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook " + ns + " " + relNs
                + "><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
        && writePart(zip, "xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Id=\"rId1\" Type=\""
                + relType + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + relType
                + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");

    QHash<QString, int> index;
    QStringList strings;
    auto stringIndex = [&](const QString &s) {
        auto it = index.find(s);
        if (it == index.end()) {
            it = index.insert(s, strings.size());
            strings << s;
        }
        return *it;
    };

    QuaZipFile sheet(&zip);
    ok = ok && sheet.open(QIODevice::WriteOnly, QuaZipNewInfo("xl/worksheets/sheet1.xml"));
    sheet.write("<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>");
    QByteArray chunk;
    for (int r = 0; r < rows && ok; ++r) {
        const QStringList cells = rowCells(r);
        const QByteArray n = QByteArray::number(r + 1);
        chunk += "<row r=\"" + n + "\">";
        for (int c = 0; c < Columns; ++c) {
            const QByteArray ref = QByteArray(1, char('A' + c)) + n;
            if (c == 2 || c == 3)
                chunk += "<c r=\"" + ref + "\"><v>" + cells.at(c).toUtf8() + "</v></c>";
            else
                chunk += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(stringIndex(cells.at(c))) + "</v></c>";
        }
        chunk += "</row>";
        if (chunk.size() > (1 << 20)) {
            sheet.write(chunk);
            chunk.clear();
        }
    }
    sheet.write(chunk + "</sheetData></worksheet>");
    sheet.close();

    QByteArray sst = "<?xml version=\"1.0\"?><sst " + ns + ">";
    for (const QString &s : qAsConst(strings))
        sst += "<si><t>" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    ok = ok && writePart(zip, "xl/sharedStrings.xml", sst + "</sst>");
    zip.close();
    return ok && zip.getZipError() == 0;
}

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Bytes the table holds: per cell the list slot, the string header and its characters.
qint64 tableBytes(const QVector<QStringList> &table)
{
    qint64 bytes = 0;
    for (const QStringList &column : table) {
        for (const QString &cell : column)
            bytes += qint64(sizeof(void *)) + 24 + 2 * (cell.size() + 1);
    }
    return bytes;
}

// Only unpacks the worksheet part of the spreadsheet, in the reader's piece size: the floor for reading it.
int runInflate(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QuaZip zip(path);
    QuaZipFile part(&zip);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml"))
        || !part.open(QIODevice::ReadOnly))
        return 1;
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 n; (n = part.read(chunk.data(), chunk.size())) > 0;)
        total += n;
    std::printf(
        "inflate the worksheet alone (%.1f MiB): %lld ms\n", total / 1048576.0, qMax<qint64>(1, timer.elapsed()));
    return 0;
}

int runChild(const QString &path)
{
    const qint64 before = statusKiB("VmRSS:");
    ExternDataManage data;
    QElapsedTimer timer;
    timer.start();
    const ReadExternalFileErrorCode result
        = QtConcurrent::run(&data, &ExternDataManage::readExternalFile, path).result();
    const qint64 ms = qMax<qint64>(1, timer.elapsed());
    const qint64 peak = statusKiB("VmHWM:");
    if (result != ReadSuccess || data.m_datalist.size() != Columns) {
        std::printf("read failed: result %d, %d columns\n", int(result), int(data.m_datalist.size()));
        return 1;
    }
    const double mib = 1024.0;
    std::printf("%-5s %7d rows in %6lld ms = %9.0f rows/s, %5.0f MB/s; peak RSS %7.1f MiB, growth over the read "
                "%7.1f MiB, table %6.1f MiB\n",
        path.endsWith(QLatin1String(".txt")) ? ".txt" : ".xlsx", data.rowCount(), ms, data.rowCount() * 1000.0 / ms,
        QFileInfo(path).size() / 1e3 / ms, peak / mib, (peak - before) / mib, tableBytes(data.m_datalist) / mib / mib);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--read"))
        return runChild(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--inflate"))
        return runInflate(args.at(2));

    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 7;
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("data.txt"));
    const QString sheet = dir.filePath(QStringLiteral("data.xlsx"));
    if (!dir.isValid() || !writeText(text, rows) || !writeSpreadsheet(sheet, rows)) {
        std::printf("cannot write the data files\n");
        return 1;
    }
    std::printf("%d rows x %d columns; .txt %.1f MiB, .xlsx %.1f MiB\n", rows, Columns,
        QFileInfo(text).size() / 1048576.0, QFileInfo(sheet).size() / 1048576.0);
    std::fflush(stdout);

    // Each round reads the text file, reads the spreadsheet and unpacks its worksheet alone, each in a fresh child
    // process; the spreadsheet's ratio is taken within each round, so that both of its figures see the same load of
    // the machine. Shown: the run of median time of each kind, and the median of the rounds' ratios.
    const QList<QPair<QString, QString>> runs = { { QStringLiteral("--read"), text },
        { QStringLiteral("--read"), sheet }, { QStringLiteral("--inflate"), sheet } };
    QVector<QVector<QPair<double, QByteArray>>> results(runs.size());
    QVector<double> ratios;
    const QRegularExpression time(QStringLiteral(" (\\d+) ms"));
    for (int round = 0; round < rounds; ++round) {
        double ms[3] = {};
        for (int i = 0; i < runs.size(); ++i) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(app.applicationFilePath(), { runs.at(i).first, runs.at(i).second });
            const QByteArray line = child.waitForFinished(-1) ? child.readAllStandardOutput().trimmed() : QByteArray();
            const QRegularExpressionMatch match = time.match(QString::fromUtf8(line));
            if (child.exitCode() != 0 || !match.hasMatch()) {
                std::printf("run failed: %s\n", line.constData());
                return 1;
            }
            ms[i] = match.captured(1).toDouble();
            results[i].append(qMakePair(ms[i], line));
        }
        ratios.append(ms[1] / ms[2]);
    }
    for (QVector<QPair<double, QByteArray>> &kind : results) {
        std::sort(kind.begin(), kind.end(),
            [](const QPair<double, QByteArray> &a, const QPair<double, QByteArray> &b) { return a.first < b.first; });
        std::printf("%s\n", kind.at(kind.size() / 2).second.constData());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf(".xlsx read / worksheet unpacked alone: %.2f (median of %d rounds; goal: at most 1.5)\n",
        ratios.at(ratios.size() / 2), rounds);
    return 0;
}
