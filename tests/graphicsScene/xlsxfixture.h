/*
 * Builds small .xlsx workbooks for tests. The XML helpers produce the content types, workbook,
 * relationships, worksheet and shared-string parts as byte arrays. workbookParts gathers these
 * parts under their package paths, and writePackage zips a parts list to a file. writePackage can
 * also write one named part with a false size and checksum, with a replaced deflate stream, or
 * stored without compression, so readers can be tested on damaged or unusual packages.
 */
#ifndef XLSXFIXTURE_H
#define XLSXFIXTURE_H

// Small .xlsx packages written by the tests themselves.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace XlsxFixture {

using Parts = QList<QPair<QString, QByteArray>>;

// ForgedPart writes the named part as raw deflate with the declared size and checksum; StoredPart
// writes it uncompressed with its real contents.
enum PartForm { ForgedPart, StoredPart };

// forgedPart, when named, is stored with the given size and checksum in its header instead of its true ones, and
// with deflated as its bytes when that is given; or, as a StoredPart, as it is, without compression.
inline bool writePackage(const QString &path, const Parts &parts, const QString &forgedPart = QString(),
    quint64 declaredSize = 0, quint32 declaredCrc = 0, const QByteArray &deflated = QByteArray(),
    PartForm form = ForgedPart)
{
    QuaZip zip(path);
    // mdCreate makes a new archive at path; when it cannot be opened the function returns false
    // and writes nothing.
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &part : parts) {
        QuaZipFile file(&zip);
        QuaZipNewInfo info(part.first);
        // Compression method 0 and level 0 store the bytes as they are; declaredSize, declaredCrc
        // and deflated play no part in this branch.
        if (part.first == forgedPart && form == StoredPart) {
            if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0))
                return false;
            file.write(part.second);
        } else if (part.first == forgedPart) {
            // qCompress gives a 4-byte length and a zlib stream: 2 header bytes, raw deflate, 4 checksum bytes.
            const QByteArray zlib = qCompress(part.second);
            // In raw mode (the last open argument) the entry takes its uncompressed size and CRC
            // from these values instead of computing them, so with the defaults of 0 the header of
            // a non-empty part disagrees with its data.
            info.uncompressedSize = declaredSize;
            if (!file.open(QIODevice::WriteOnly, info, nullptr, declaredCrc, Z_DEFLATED, Z_DEFAULT_COMPRESSION, true))
                return false;
            // Skipping 6 bytes drops qCompress's 4-byte length and the 2 zlib header bytes, and
            // size minus 10 also drops the 4 checksum bytes at the end: a 30-byte result yields
            // bytes 6 to 25, 20 bytes of raw deflate. A non-null deflated is written instead, as
            // given.
            file.write(deflated.isNull() ? zlib.mid(6, zlib.size() - 10) : deflated);
        } else {
            // Every part other than the named one is written normally, so its header carries its
            // true size and checksum.
            if (!file.open(QIODevice::WriteOnly, info))
                return false;
            file.write(part.second);
        }
        file.close();
    }
    zip.close();
    // The result is true only when closing the archive leaves no zip error.
    return zip.getZipError() == 0;
}

inline QByteArray sheetXml(const QByteArray &sheetData)
{
    // sheetData is inserted unescaped, so callers pass ready-made row XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheetData>"
        + sheetData + "</sheetData></worksheet>";
}

inline QByteArray sharedStringsXml(const QStringList &strings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &s : strings)
        xml += "<si><t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    return xml + "</sst>";
}

inline QByteArray contentTypesXml()
{
    // The two defaults cover every .rels and .xml part by extension, so no per-part overrides are
    // needed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "</Types>";
}

// A workbook whose sheets are listed by (name, worksheet part below xl/) in workbook order.
inline QByteArray workbookXml(const QList<QPair<QString, QString>> &sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    // Sheet i gets sheetId i+1 and relationship id rIdSheet{i+1}: the second sheet is sheetId 2
    // with r:id rIdSheet2, the same ids workbookRelsXml assigns.
    for (int i = 0; i < sheets.size(); ++i)
        xml += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rIdSheet%2\"/>")
                   .arg(sheets.at(i).first)
                   .arg(i + 1)
                   .toUtf8();
    return xml + "</sheets></workbook>";
}

inline QByteArray workbookRelsXml(const QList<QPair<QString, QString>> &sheets, bool withSharedStrings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Targets are relative to xl/, since this part lives under xl/_rels, so
    // "worksheets/sheet1.xml" names xl/worksheets/sheet1.xml.
    for (int i = 0; i < sheets.size(); ++i)
        xml += QStringLiteral("<Relationship Id=\"rIdSheet%1\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                              "worksheet\" Target=\"%2\"/>")
                   .arg(i + 1)
                   .arg(sheets.at(i).second)
                   .toUtf8();
    // The shared-strings relationship has a fixed id and points to sharedStrings.xml beside the
    // workbook.
    if (withSharedStrings)
        xml += "<Relationship Id=\"rIdStrings\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
               "Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

// The usual package: one sheet "Sheet1" at xl/worksheets/sheet1.xml holding sheetData, plus shared strings.
inline Parts workbookParts(const QByteArray &sheetData, const QStringList &sharedStrings = {})
{
    const QList<QPair<QString, QString>> sheets { { QStringLiteral("Sheet1"),
        QStringLiteral("worksheets/sheet1.xml") } };
    // The shared-strings part is always included and linked, holding an empty sst element when no
    // strings are given.
    return { { QStringLiteral("[Content_Types].xml"), contentTypesXml() },
        { QStringLiteral("xl/workbook.xml"), workbookXml(sheets) },
        { QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelsXml(sheets, true) },
        { QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(sheetData) },
        { QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml(sharedStrings) } };
}

inline bool writeWorkbook(const QString &path, const QByteArray &sheetData, const QStringList &sharedStrings = {})
{
    return writePackage(path, workbookParts(sheetData, sharedStrings));
}

} // namespace XlsxFixture

#endif // XLSXFIXTURE_H
