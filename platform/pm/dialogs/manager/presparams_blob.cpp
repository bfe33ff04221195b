/*
 * Serialises presentation parameters into one byte vector, reserving the leading length and
 * filling it in once the total is known.
 */
#include "dialogs/manager/presparams_blob.h"

#include "pmwin.h"

#include <cstring>

namespace pm::dialogs {

namespace {

void appendULong(std::vector<unsigned char>& out, ULONG v) {
    // Copied bytewise because a value of odd length leaves the next ULONG unaligned.
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.insert(out.end(), b, b + sizeof v);
}

} // namespace

std::vector<unsigned char> presParamsBlob(const std::vector<resources::PresParam>& params) {
    std::vector<unsigned char> out;
    if (params.empty())
        return out;
    appendULong(out, 0); // patched below
    for (const resources::PresParam& p : params) {
        appendULong(out, p.id);
        appendULong(out, static_cast<ULONG>(p.value.size()));
        out.insert(out.end(), p.value.begin(), p.value.end());
    }
    // The length field does not count itself: with 4-byte ULONGs, one 5-byte value makes 17 bytes
    // and a total of 13.
    ULONG total = static_cast<ULONG>(out.size() - sizeof(ULONG));
    std::memcpy(out.data(), &total, sizeof total);
    return out;
}

} // namespace pm::dialogs
