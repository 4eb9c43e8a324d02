// The range file reader on arbitrary bytes: whatever a file holds, the reader lists every whole
// record exactly as stored, in printf's format, finds the extent a plain pass would, and fails
// only with "Read beyond end of file" for a file without a whole record.

#include "FuzzCheck.h"
#include "FuzzInputFile.h"
#include "FuzzReference.h"
#include "PolarFileReader.h"
#include "RangeFileError.h"
#include "RawListing.h"

#include <cstring>

namespace {

void CheckRecord(const TPolarRecord &record, const QString &name, const std::uint8_t *data,
                 std::size_t size) {
    const TExpectedRead expected = ExpectedRead(data, size);
    FuzzCheckEqual(record.FileName, name, "file name");
    FuzzCheck(SameBits(record.MinRange, expected.MinRange), "smallest range");
    FuzzCheck(SameBits(record.MaxRange, expected.MaxRange), "largest range");
    const qsizetype last = (expected.Records - 1) * ValuesPerRecord;
    for (int i = 0; i < BearingCount; ++i) {
        FuzzCheck(SameBits(record.Latest.Ranges[std::size_t(i)], StoredValue(data, last + i)),
                  "last record's ranges");
        FuzzCheck(SameBits(record.Latest.AuxValues[std::size_t(i)],
                           StoredValue(data, last + BearingCount + i)),
                  "last record's second values");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static TFuzzInputFile file;
    // One listing for every input, as the program keeps one: its storage is reused and resized.
    static TRawListing listing;
    const QString &name = file.write(data, size);

    // Twice: the second read goes into storage the first one left.
    for (int pass = 0; pass < 2; ++pass) {
        TPolarRecord record;
        record.MinRange = -1.0; // whatever a record held before, the read replaces it
        try {
            ReadPolarFile(name, record, listing);
        } catch (const TRangeFileError &error) {
            FuzzCheck(qsizetype(size) < RecordBytes, "a failure for a file with a whole record");
            FuzzCheck(std::strcmp(error.what(), "Read beyond end of file") == 0, error.what());
            FuzzCheck(listing.lineCount() == 0, "a short file leaves the listing empty");
            FuzzCheck(record.MinRange == MinRangeStart && record.MaxRange == MaxRangeStart,
                      "a short file keeps the starting extent");
            continue;
        }
        FuzzCheck(qsizetype(size) >= RecordBytes, "no failure for a file without a whole record");
        CheckRecord(record, name, data, size);
        CheckListing(listing, data, size);
    }
    return 0;
}
