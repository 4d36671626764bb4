#pragma once
// The arguments of orvane-make: a command, the project and the options of that command.

#include <QString>
#include <QStringList>

struct TCommandLine {
    QString Command;  // "info", "check", "page", "publish", "batch" or "help"
    QString Project;
    QString Template;
    QString Values;
    QString OutDir;
    QString PageFile = QStringLiteral("index.html");
    QString RemotePage;
    QString Table;                                       // batch: the CSV or TSV file
    QString PagePattern = QStringLiteral("{row}.html");  // batch: the pages' names
    QString CaFile;                                      // extra trusted authorities (PEM)
    QString PasswordFile;  // the password, when the project holds none
    bool Overwrite = false;
    bool KeepGoing = false;
    bool Publish = false;  // batch: upload what was written

    // Throws TCliError (status 1) naming the wrong or missing argument.
    static TCommandLine Parse(const QStringList& arguments);
    static QString Help();
};
