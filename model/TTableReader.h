#pragma once
// Reads a table as spreadsheets save it (CSV with RFC 4180 quoting, or TSV) into rows of
// cells, numbered as the spreadsheet shows them. The encoding is found from the bytes.

#include <QString>
#include <QStringList>
#include <vector>

struct TTableRow {
    int Number = 0;  // the header is row 1; a cell with line breaks is still one row
    QStringList Cells;
};

struct TTable {
    QStringList Header;
    std::vector<TTableRow> Rows;  // rows with no text at all are left out, numbers kept
    int CodePage = 0;             // what the bytes were read as
    QChar Separator;
};

class TTableReader {
public:
    // A hostile file is refused at these sizes instead of exhausting memory.
    static constexpr qsizetype MaxFileBytes = qsizetype(64) << 20;
    static constexpr int MaxColumns = 1000;
    static constexpr int MaxRows = 100000;
    static constexpr qsizetype MaxCells = 2000000;

    // Tabs separate the cells for the extensions .tsv and .txt, and for a header line with
    // tabs and no commas. Throws TError with a message naming the file.
    static TTable ReadFile(const QString& path);
    // The same on bytes already read; `tabsByName` when the file's name asks for tabs.
    static TTable Read(const QByteArray& bytes, bool tabsByName);
};
