#pragma once
// Many pages from one table: each row becomes the values of the project's items by the shared
// value rules, is checked as the form checks it, and gives one page of the template under a
// name made from a pattern. A picture used by many rows is made once.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "TOutputData.h"
#include "TTableReader.h"

struct THtmlTemplate;
class TInputDataMap;
class TProject;

struct TBatchFailure {
    int Row = 0;
    QString Message;
};

class TBatchPages {
public:
    // Told how far the work is; returns false to stop it.
    using TProgress = std::function<bool(int done, int all)>;

    // "{TAG}" stands for the row's cell of column TAG, "{row}" for its row number.
    static QString DefaultPattern() { return QStringLiteral("{row}.html"); }

    // Whether a heading is taken: an item's tag name, "TAG.file" of a picture item, or a name
    // the pattern uses.
    static bool IsKnownHeading(const TProject& project, const QString& heading,
                               const QString& pattern);

    // Throws TError for a fault of the whole table: a column naming no item that the pattern
    // does not use either, a repeated or empty heading, a {NAME} naming no column.
    TBatchPages(const TProject& project, const THtmlTemplate& htmlTemplate, const TTable& table,
                const QString& tableDir, const QString& pattern);

    // Checks and converts every row (pictures are made here). A failing row gets the message
    // of its first fault; the good rows are kept for WriteTo. Returns false when stopped.
    bool Prepare(const TProgress& progress = {});
    const std::vector<TBatchFailure>& Failures() const { return FFailures; }
    int RowCount() const { return static_cast<int>(FTable.Rows.size()); }
    int GoodRowCount() const { return static_cast<int>(FPages.size()); }

    struct TWritten {
        QStringList Pages;
        QStringList Pictures;
    };
    // Writes the page of every good row in the template's code page and, beside them, each
    // picture once. Throws TError when a file cannot be written or when stopped (the files
    // written by then stay).
    TWritten WriteTo(const QString& dir, const TProgress& progress = {}) const;

private:
    struct TPatternPart {
        QString Literal;
        int Column = -1;  // -1: the literal; -2: the row number
    };
    struct TPage {
        int Row = 0;
        QString Name;
        TOutputDataMap Outputs;
    };
    struct TPicture {
        QString Data;  // Base64
        int Row = 0;   // the first row that uses it
    };

    void MapColumns(const QString& pattern);
    void ParsePattern(const QString& pattern);
    TPage MakePage(const TTableRow& row);
    QString PageName(const TTableRow& row) const;
    TOutputDataMap Outputs(const TInputDataMap& values);
    void ClaimNames(const TPage& page);

    const TProject& FProject;
    const THtmlTemplate& FTemplate;
    const TTable& FTable;
    QString FTableDir;
    std::vector<int> FItemColumn;  // per item: its column, or -1
    std::vector<int> FFileColumn;  // per item: its "TAG.file" column, or -1
    std::vector<TPatternPart> FPattern;

    std::vector<TBatchFailure> FFailures;
    std::vector<TPage> FPages;
    std::map<QString, int> FPageRows;              // page name -> row
    std::map<QString, TPicture> FPictures;         // output file name -> picture
    std::map<QString, TOutputData> FMadePictures;  // source and settings -> made picture
};
