#pragma once
// orvane-make publish: the page command's work, then the upload queue of the remote folder
// browser run without a window against the project's FTP settings; a certificate that is not
// trusted is refused, and a password the project does not hold comes from a file or a pipe.

#include <QString>
#include <vector>

struct TCommandLine;
struct TFtpConfig;

// Returns the exit status: 0 only when every queued file was stored.
int RunPublish(const TCommandLine& line);

// A local file to store: a page goes into the project's DirHtml, a picture into its DirImage.
struct TUploadItem {
    bool IsPage = false;
    QString LocalPath;
    QString RemoteName;
};

// Stores the files in one session with `ftp` and the line's upload options, asking nothing.
// Returns the exit status: 0 only when every file was stored.
int UploadFiles(const TCommandLine& line, const TFtpConfig& ftp,
                const std::vector<TUploadItem>& files);
