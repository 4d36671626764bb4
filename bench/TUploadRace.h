#pragma once
// What the two upload benchmarks share: the options naming the server, the folder and the file,
// and the race of the project's client against a peer tool, alternating, best of the rounds,
// printed as MB/s and a ratio.

#include "TError.h"
#include "TFtpClient.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

struct TUploadRace {
    TFtpLogin Login;
    QString RemoteDir;
    QString File;
    int Rounds = 3;

    // The options every server takes, beside the benchmark's own `extra` ones.
    static void AddOptions(QCommandLineParser& options, const QString& defaultDir,
                           const QList<QCommandLineOption>& extra) {
        options.addOptions(
            {{QStringLiteral("host"), QStringLiteral("server"), QStringLiteral("h"),
              QStringLiteral("127.0.0.1")},
             {QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("n")},
             {QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("u")},
             {QStringLiteral("dir"), QStringLiteral("remote folder"), QStringLiteral("d"),
              defaultDir},
             {QStringLiteral("file"), QStringLiteral("file to send"), QStringLiteral("f")},
             {QStringLiteral("rounds"), QStringLiteral("rounds"), QStringLiteral("r"),
              QStringLiteral("3")}});
        options.addOptions(extra);
    }

    // The login holds host, user and port; the benchmark fills in the rest.
    static TUploadRace FromOptions(const QCommandLineParser& options) {
        TUploadRace race;
        race.Login.Host = options.value(QStringLiteral("host"));
        race.Login.User = options.value(QStringLiteral("user"));
        race.Login.Port = quint16(options.value(QStringLiteral("port")).toUInt());
        race.RemoteDir = options.value(QStringLiteral("dir"));
        race.File = options.value(QStringLiteral("file"));
        race.Rounds = options.value(QStringLiteral("rounds")).toInt();
        return race;
    }

    // Each function stores the file once and returns the seconds it took. Returns the exit
    // status: 1 when a store failed.
    int Run(const QString& heading, const char* ownName, const std::function<double()>& own,
            const char* peerName, const std::function<double()>& peer) const {
        double ownBest = std::numeric_limits<double>::max();
        double peerBest = ownBest;
        try {
            for (int i = 0; i < Rounds; ++i) {
                ownBest = std::min(ownBest, own());
                peerBest = std::min(peerBest, peer());
            }
        } catch (const TError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        const double megabytes = QFileInfo(File).size() / 1e6;
        std::printf("file           %.1f MB, best of %d rounds, %s\n", megabytes, Rounds,
                    qPrintable(heading));
        std::printf("%-14s %8.1f MB/s (%.3f s)\n", ownName, megabytes / ownBest, ownBest);
        std::printf("%-14s %8.1f MB/s (%.3f s)\n", peerName, megabytes / peerBest, peerBest);
        std::printf("ratio          %8.2f (client / %s)\n", peerBest / ownBest, peerName);
        return 0;
    }
};
