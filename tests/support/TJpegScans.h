#pragma once
// Cutting a progressive JPEG file into its scans, and files with copies of one scan added:
// the hostile pictures of the codec's tests and of its benchmark.

#include <QByteArray>

namespace testsupport {

// Scan n (from 0) of a progressive file, header and data, up to the next marker; empty when
// the file has fewer scans.
inline QByteArray Scan(const QByteArray& jpeg, int n) {
    qsizetype start = -2;
    for (int i = 0; i <= n; ++i) {
        start = jpeg.indexOf("\xFF\xDA", start + 2);
        if (start < 0)
            return {};
    }
    qsizetype end = start + 2;
    while (end + 1 < jpeg.size()) {
        const auto next = static_cast<unsigned char>(jpeg[end + 1]);
        if (static_cast<unsigned char>(jpeg[end]) == 0xFF && next != 0 &&
            (next < 0xD0 || next > 0xD7)) {
            break;
        }
        ++end;
    }
    return jpeg.mid(start, end - start);
}

// A progressive file with `copies` more copies of its scan n right behind it.
inline QByteArray WithScanCopies(const QByteArray& jpeg, int n, int copies) {
    const QByteArray scan = Scan(jpeg, n);
    QByteArray bytes = jpeg;
    return bytes.insert(bytes.indexOf(scan) + scan.size(), scan.repeated(copies));
}

}  // namespace testsupport
