// The table reader on arbitrary bytes: the first byte says whether the file's name asks for
// tabs, the rest is the file. It must end with a table or a TError, within its caps.
#include "TError.h"
#include "TTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    try {
        const TTable table = TTableReader::Read(bytes, data[0] & 1);
        for (const TTableRow& row : table.Rows) {
            if (row.Number < 2 || row.Cells.size() > TTableReader::MaxColumns)
                __builtin_trap();
        }
    } catch (const TError&) {
    }
    return 0;
}
