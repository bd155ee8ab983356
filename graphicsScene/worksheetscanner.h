#ifndef WORKSHEETSCANNER_H
#define WORKSHEETSCANNER_H

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the cells of a spreadsheet's worksheet part straight from its XML bytes, fed in pieces as they are unpacked,
// much faster than a general XML reader. It takes <row> and <c> under <sheetData> (element names with or without a
// namespace prefix), a cell's row and column from its reference or its place, its type, and its value: the text of
// <v> (a formula's cached value; the formula itself is skipped) or of an inline string <is> (plain <t> or the <t> of
// each rich-text run; phonetic runs skipped). Cells without a value are not reported.
// The part must be well-formed XML 1.0 in UTF-8. Anything else, or anything the scanner does not understand (another
// encoding, a document type declaration, names outside ASCII, an unknown entity, unbalanced tags, a row or cell
// address out of range, rows or cells outside <sheetData>, elements other than rows in <sheetData> or other than
// cells in a row) fails the part; errorString() then says what and where.
class WorksheetScanner
{
public:
    static constexpr int MaxRow = 1048576;
    static constexpr int MaxColumn = 16384;
    // The longest single token (tag, text, comment) held while it is incomplete, and the longest value of a cell or
    // string item, however many pieces (runs, CDATA sections) it comes in.
    static constexpr int MaxTokenSize = 16 * 1024 * 1024;

    enum CellType { NumberCell, SharedStringCell, BooleanCell, TextCell };

    struct Cell
    {
        int row;
        int column;
        CellType type; // from the attribute t: none or "n", "s", "b", anything else (str, inlineStr, e, d) text
        const char *value; // UTF-8, references resolved; valid only during the handler call
        int size;
    };
    // Returns false to refuse the cell, which fails the part.
    using CellHandler = std::function<bool(const Cell &)>;
    // For the shared-string table: the text of one string item (UTF-8, references resolved, valid only during the
    // call); false fails the part.
    using StringHandler = std::function<bool(const char *text, int size)>;

    explicit WorksheetScanner(CellHandler handler);
    // Reads a shared-string table instead of a worksheet, with the same rules for the XML: the text of each string
    // item <si>, wherever it stands (plain <t>, or the <t> of each rich-text run; every other part of the item
    // skipped). An element inside a <t> fails the part.
    explicit WorksheetScanner(StringHandler handler);

    // Takes the next bytes of the part; false once the part has failed.
    bool addData(const char *data, int size);
    // The same, but the bytes may be read where they stand: the scanner may write to the `room` bytes in front of
    // data and to the byte after its end. Nothing of them is used after the call.
    bool addData(char *data, int size, int room);
    // The part has ended: false unless it was complete.
    bool finish();
    QString errorString() const { return m_error; }

private:
    enum Step { Done, NeedMore, Bad };
    enum Phase { Start, Prolog, Content, Epilog, Failed };
    enum Context : unsigned char {
        Other,
        Root,
        SheetData,
        Row,
        CellElement,
        Value,
        InlineString,
        Run,
        Text,
        StringItem, // shared-string table: <si>, inside it <r> is Run and <t> Text
        Skipped
    };

    struct Element
    {
        int nameOffset; // into m_names
        int nameSize;
        Context context;
    };
    struct Attribute
    {
        const char *name;
        int nameSize;
        int colon; // length of the prefix, -1 without one
        const char *value; // in the bytes at hand, when the value needs no change; else null
        int valueOffset; // else into m_values, normalised and with references resolved
        int valueSize;
    };
    const char *valueOf(const Attribute &a) const { return a.value ? a.value : m_values.data() + a.valueOffset; }
    struct Prefix
    {
        std::string name;
        int depth;
    };

    void append(const char *data, int size);
    void keep();
    void grow(std::size_t needed, std::size_t kept);
    bool take();
    bool validate(bool final);
    bool scan(bool final);
    Step next(const char *&p, const char *end, bool final);
    Step declaration(const char *&p, const char *end, bool final);
    Step misc(const char *&p, const char *end);
    Step comment(const char *&p, const char *end);
    Step processingInstruction(const char *&p, const char *end);
    Step cdata(const char *&p, const char *end);
    Step startTag(const char *&p, const char *end);
    bool shortCell(const char *&p, const char *end, Step *step);
    bool shortRow(const char *&p, const char *end, Step *step);
    bool shortString(const char *&p, const char *end, Step *step);
    Step endTag(const char *&p, const char *end);
    Step openElement(const char *name, int nameSize, int colon, bool empty);
    Step closeElement();
    bool prefixDeclared(const char *prefix, int size) const;
    std::string &textSink();
    // The value gathered so far is longer than MaxTokenSize (its size is handed on as an int).
    bool valueTooLong() const;
    Step bad(const char *reason);
    bool fail(const QString &reason, qint64 offset);

    CellHandler m_handler;
    StringHandler m_stringHandler; // set for a shared-string table
    Phase m_phase = Start;
    std::unique_ptr<char[]> m_buffer; // bytes not yet consumed, then a zero byte
    char *m_data = nullptr; // the bytes at hand: m_buffer, or the caller's while they are read in place
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_validated = 0; // checked as UTF-8 and XML characters up to here
    std::size_t m_retryAt = 0; // an unfinished token is tried again once this many bytes are checked
    qint64 m_dropped = 0; // bytes consumed and dropped from the front of m_buffer
    const char *m_tokenStart = nullptr;
    const char *m_reason = nullptr;
    QString m_error;

    std::vector<Element> m_stack;
    std::string m_names;
    std::vector<Prefix> m_prefixes;
    std::vector<Attribute> m_attributes;
    std::string m_values;
    std::string m_scratch;

    int m_rowNumber = 0;
    int m_lastColumn = 0;
    Cell m_cell {};
    bool m_hasValue = false;
    std::string m_value;
};

#endif // WORKSHEETSCANNER_H
