#pragma once
// A dialogue for the FTP session's tests: answers from prepared lists, records everything it is
// told in order, and fails the test on a question it has no answer for.

#include "TFtpSessionDialogue.h"

#include <gtest/gtest.h>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// Answers from prepared lists and records everything it is told, in order.
class TScriptedDialogue : public TFtpSessionDialogue {
public:
    std::deque<std::optional<QString>> FileNames;
    std::deque<TAnswer> OverwriteAnswers;
    std::deque<TAnswer> ErrorAnswers;
    std::deque<TAnswer> FolderAnswers;
    std::deque<TCertificateAnswer> CertificateAnswers;
    std::deque<bool> HostKeyAnswers;
    QList<THostKeyQuestion> HostKeys;  // every host key asked about
    std::deque<std::optional<QString>> Passphrases;
    QList<TCertificateQuestion> Certificates;  // every certificate asked about
    QStringList Questions;                     // every question and warning text
    QStringList LogLines;
    QStringList ShownPaths;
    std::vector<TFtpItem> Shown;
    bool Enabled = false;
    std::function<void(const QString&)> OnLog;
    std::function<void(const QString&, qint64, qint64)> OnProgress;

    std::optional<QString> AskFileName(const QString& caption, const QString& prompt) override {
        Questions << caption + u'|' + prompt;
        return Next(FileNames, std::optional<QString>());
    }
    TAnswer AskOverwrite(const QString& text) override {
        Questions << text;
        return Next(OverwriteAnswers, TAnswer::Cancel);
    }
    TAnswer AskContinueAfterError(const QString& text) override {
        Questions << text;
        return Next(ErrorAnswers, TAnswer::Cancel);
    }
    TAnswer AskSetFolder(const QString& text) override {
        Questions << text;
        return Next(FolderAnswers, TAnswer::Cancel);
    }
    void WarnConnection(const QString& text) override { Questions << text; }
    TCertificateAnswer AskCertificate(const TCertificateQuestion& question) override {
        Certificates << question;
        Questions << question.Sha256;
        return Next(CertificateAnswers, TCertificateAnswer::Refuse);
    }
    bool AskHostKey(const THostKeyQuestion& question) override {
        HostKeys << question;
        Questions << question.Sha256;
        return Next(HostKeyAnswers, false);
    }
    std::optional<QString> AskPassphrase(const QString& keyFile) override {
        Questions << keyFile;
        return Next(Passphrases, std::optional<QString>());
    }
    void Progress(const QString& name, qint64 sent, qint64 total) override {
        if (OnProgress)
            OnProgress(name, sent, total);
    }
    void ShowDirectory(const std::vector<TFtpItem>& items, const QString& path) override {
        Shown = items;
        ShownPaths << path;
    }
    void EnableCommands() override { Enabled = true; }
    void Log(const QString& line) override {
        LogLines << line;
        if (OnLog)
            OnLog(line);
    }

private:
    template <typename T>
    T Next(std::deque<T>& answers, T fallback) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << Questions.last().toStdString();
            return fallback;
        }
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace testsupport
