#include "xlsxreader.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QVariant>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

// Hands out at most `limit` bytes of its source; a source with more to give is marked as too large and cut off,
// so that a small package cannot unpack into an unbounded amount of XML.
class LimitedDevice : public QIODevice
{
public:
    LimitedDevice(QIODevice *source, qint64 limit)
        : m_source(source)
        , m_limit(limit)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 room = m_limit - m_delivered;
        if (room <= 0) {
            char probe;
            if (m_source->read(&probe, 1) > 0) {
                m_exceeded = true;
                return -1;
            }
            return 0;
        }
        const qint64 n = m_source->read(data, qMin(maxSize, room));
        if (n > 0)
            m_delivered += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_limit;
    qint64 m_delivered = 0;
    bool m_exceeded = false;
};

// Opens one part of the package and runs `parse` over its XML; false when the part is missing, too large,
// not well formed or fails its checksum, or when `parse` itself refuses it.
bool parsePart(QuaZip &zip, const QString &name, const std::function<bool(QXmlStreamReader &)> &parse, QString *error)
{
    if (!zip.setCurrentFile(name)) {
        *error = QStringLiteral("missing part %1").arg(name);
        return false;
    }
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || info.uncompressedSize > quint64(XlsxReader::MaxPartSize)) {
        *error = QStringLiteral("part %1 is too large").arg(name);
        return false;
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open part %1").arg(name);
        return false;
    }
    LimitedDevice limited(&file, XlsxReader::MaxPartSize);
    QXmlStreamReader xml(&limited);
    bool ok = parse(xml);
    // Reading a part to its end lets the zip layer verify the checksum on close.
    if (ok && !xml.hasError()) {
        while (!xml.atEnd())
            xml.readNext();
    }
    if (limited.exceeded()) {
        *error = QStringLiteral("part %1 is too large").arg(name);
        ok = false;
    } else if (xml.hasError()) {
        *error = QStringLiteral("part %1: %2").arg(name, xml.errorString());
        ok = false;
    } else if (!ok && error->isEmpty()) {
        *error = QStringLiteral("part %1 is damaged").arg(name);
    }
    file.close();
    if (ok && file.getZipError() != UNZ_OK) {
        *error = QStringLiteral("part %1 is damaged").arg(name);
        ok = false;
    }
    return ok;
}

// The relationships of a part live in "<folder>/_rels/<file>.rels"; targets are relative to the part's folder.
QString relationshipsPath(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

QString resolveTarget(const QString &part, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath(part.left(slash + 1) + target);
}

struct Relationship
{
    QString type;
    QString target;
};

bool readRelationships(QuaZip &zip, const QString &part, QHash<QString, Relationship> *rels, QString *error)
{
    return parsePart(
        zip, relationshipsPath(part),
        [&](QXmlStreamReader &xml) {
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                    const QXmlStreamAttributes a = xml.attributes();
                    if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                        continue;
                    rels->insert(a.value(QLatin1String("Id")).toString(),
                        { a.value(QLatin1String("Type")).toString(),
                            resolveTarget(part, a.value(QLatin1String("Target")).toString()) });
                }
            }
            return true;
        },
        error);
}

QString targetOfType(const QHash<QString, Relationship> &rels, const QString &typeSuffix)
{
    for (const Relationship &r : rels) {
        if (r.type.endsWith(typeSuffix))
            return r.target;
    }
    return QString();
}

// Text of a string item (<si> or <is>): plain <t>, or the <t> of each rich-text run; phonetic runs are skipped.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

enum CellType { NumberCell, SharedStringCell, BooleanCell, TextCell };

CellType cellType(QStringRef t)
{
    if (t.isEmpty() || t == QLatin1String("n"))
        return NumberCell;
    if (t == QLatin1String("s"))
        return SharedStringCell;
    if (t == QLatin1String("b"))
        return BooleanCell;
    return TextCell;
}

// A number as Qt prints the double. Plain integers of up to 15 digits print as they are stored, so they skip
// the conversion.
QString numberText(const QString &raw)
{
    const int digits = raw.size() - (raw.startsWith(QLatin1Char('-')) ? 1 : 0);
    bool plain = digits > 0 && digits <= 15 && (digits == 1 || raw.at(raw.size() - digits) != QLatin1Char('0'));
    for (int i = raw.size() - digits; plain && i < raw.size(); ++i)
        plain = raw.at(i) >= QLatin1Char('0') && raw.at(i) <= QLatin1Char('9');
    if (plain && raw != QLatin1String("-0"))
        return raw;
    bool ok = false;
    const double number = raw.toDouble(&ok);
    return ok ? QVariant(number).toString() : raw;
}

// "AB12" -> column 28, row 12.
bool parseReference(QStringRef ref, int *row, int *column)
{
    int i = 0;
    int c = 0;
    while (i < ref.size() && ref.at(i) >= QLatin1Char('A') && ref.at(i) <= QLatin1Char('Z')) {
        c = c * 26 + (ref.at(i).unicode() - 'A' + 1);
        if (c > MaxColumn)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > MaxRow)
        return false;
    *row = r;
    *column = c;
    return true;
}

} // namespace

bool XlsxReader::fail(const QString &error)
{
    m_error = error;
    m_rows.clear();
    m_sheetName.clear();
    return false;
}

bool XlsxReader::open(const QString &path)
{
    m_error.clear();
    m_rows.clear();
    m_sheetName.clear();
    m_rowHint = 0;

    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("not a zip package"));

    QString error;

    // The workbook is the package's office document; "xl/workbook.xml" when the package does not say.
    QString workbook = QStringLiteral("xl/workbook.xml");
    if (zip.setCurrentFile(QStringLiteral("_rels/.rels"))) {
        QHash<QString, Relationship> packageRels;
        if (!readRelationships(zip, QString(), &packageRels, &error))
            return fail(error);
        const QString named = targetOfType(packageRels, QStringLiteral("/officeDocument"));
        if (!named.isEmpty())
            workbook = named;
    }

    QString sheetId;
    if (!parsePart(
            zip, workbook,
            [&](QXmlStreamReader &xml) {
                while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                        for (const QXmlStreamAttribute &a : xml.attributes()) {
                            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                sheetId = a.value().toString();
                        }
                        m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
                        return true;
                    }
                }
                return true;
            },
            &error))
        return fail(error);
    if (sheetId.isEmpty())
        return fail(QStringLiteral("the workbook has no sheet"));

    QHash<QString, Relationship> workbookRels;
    if (!readRelationships(zip, workbook, &workbookRels, &error))
        return fail(error);
    const QString sheetPart = workbookRels.value(sheetId).target;
    if (sheetPart.isEmpty() || sheetPart.startsWith(QLatin1String("..")))
        return fail(QStringLiteral("the first sheet cannot be found"));

    QVector<QString> sharedStrings;
    const QString sharedPart = targetOfType(workbookRels, QStringLiteral("/sharedStrings"));
    if (!sharedPart.isEmpty()
        && !parsePart(
            zip, sharedPart,
            [&](QXmlStreamReader &xml) {
                while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                        sharedStrings.append(readStringItem(xml));
                }
                return true;
            },
            &error))
        return fail(error);

    bool sorted = true;
    const bool sheetOk = parsePart(
        zip, sheetPart,
        [&](QXmlStreamReader &xml) {
            int rowNumber = 0;
            int lastColumn = 0;
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("row")) {
                    const QStringRef r = xml.attributes().value(QLatin1String("r"));
                    if (r.isEmpty()) {
                        ++rowNumber;
                    } else {
                        bool ok = false;
                        rowNumber = r.toInt(&ok);
                        if (!ok || rowNumber < 1 || rowNumber > MaxRow)
                            return false;
                    }
                    lastColumn = 0;
                    continue;
                }
                if (xml.name() != QLatin1String("c"))
                    continue;

                int row = qMax(rowNumber, 1);
                int column = lastColumn + 1;
                CellType type = NumberCell;
                {
                    // Take what is needed before reading on: a kept copy of the attributes would be detached.
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringRef ref = attributes.value(QLatin1String("r"));
                    if (!ref.isEmpty() && !parseReference(ref, &row, &column))
                        return false;
                    type = cellType(attributes.value(QLatin1String("t")));
                }
                if (column > MaxColumn)
                    return false;
                lastColumn = column;

                QString raw;
                bool hasValue = false;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        raw = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        raw = readStringItem(xml);
                        hasValue = true;
                    } else {
                        xml.skipCurrentElement(); // the formula itself: its cached value is in <v>
                    }
                }
                if (!hasValue)
                    continue;

                QString value;
                switch (type) {
                case SharedStringCell: {
                    bool ok = false;
                    const int index = raw.toInt(&ok);
                    if (!ok || index < 0 || index >= sharedStrings.size())
                        return false;
                    value = sharedStrings.at(index);
                    break;
                }
                case BooleanCell:
                    value = QVariant(raw.trimmed() == QLatin1String("1")).toString();
                    break;
                case NumberCell:
                    value = numberText(raw);
                    break;
                case TextCell:
                    value = raw; // str (formula text), inlineStr, e (error text), d (ISO date)
                    break;
                }

                if (m_rows.isEmpty() || m_rows.last().number != row) {
                    if (!m_rows.isEmpty() && m_rows.last().number > row)
                        sorted = false;
                    m_rows.append(Row { row, {} });
                }
                QVector<Cell> &cells = m_rows.last().cells;
                if (!cells.isEmpty() && cells.last().column >= column)
                    sorted = false;
                cells.append(Cell { column, value });
            }
            return true;
        },
        &error);
    if (!sheetOk)
        return fail(error);

    if (!sorted) {
        // Writers keep rows and cells in order; put an unusual file in order too (a later duplicate wins).
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.number < b.number; });
        QVector<Row> merged;
        for (Row &r : m_rows) {
            if (!merged.isEmpty() && merged.last().number == r.number)
                merged.last().cells += r.cells;
            else
                merged.append(std::move(r));
        }
        for (Row &r : merged) {
            std::stable_sort(
                r.cells.begin(), r.cells.end(), [](const Cell &a, const Cell &b) { return a.column < b.column; });
            QVector<Cell> unique;
            for (Cell &c : r.cells) {
                if (!unique.isEmpty() && unique.last().column == c.column)
                    unique.last() = std::move(c);
                else
                    unique.append(std::move(c));
            }
            r.cells = unique;
        }
        m_rows = merged;
    }
    return true;
}

const XlsxReader::Cell *XlsxReader::findCell(int row, int column) const
{
    // Callers walk the sheet row by row, so try the last row found and the one after it first.
    int index = -1;
    for (int candidate : { m_rowHint, m_rowHint + 1 }) {
        if (candidate >= 0 && candidate < m_rows.size() && m_rows.at(candidate).number == row) {
            index = candidate;
            break;
        }
    }
    if (index < 0) {
        const auto it = std::lower_bound(
            m_rows.cbegin(), m_rows.cend(), row, [](const Row &r, int number) { return r.number < number; });
        if (it == m_rows.cend() || it->number != row)
            return nullptr;
        index = int(it - m_rows.cbegin());
    }
    m_rowHint = index;

    const QVector<Cell> &cells = m_rows.at(index).cells;
    const auto it
        = std::lower_bound(cells.cbegin(), cells.cend(), column, [](const Cell &c, int col) { return c.column < col; });
    return (it != cells.cend() && it->column == column) ? &*it : nullptr;
}

bool XlsxReader::hasCell(int row, int column) const
{
    return findCell(row, column) != nullptr;
}

QString XlsxReader::cellValue(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    return cell ? cell->value : QString();
}
