// Raw bytes for display. Valid UTF-8 passes; any other byte is read as code
// page 850. NUL is dropped. C0 controls other than TAB and DEL are shown as
// their Unicode control pictures (U+2401..U+241F, U+2421) so that stray
// escape sequences stay visible instead of vanishing; TAB is left for the
// caller to expand.
#include "base/utf8.h"
#include "gfx/gfx.h"

#include <array>

namespace gfx {

namespace {

// Bytes that are copied as they are: printable ASCII and TAB.
constexpr std::array<bool, 256> makePlainTable() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = true;
    t['\t'] = true;
    return t;
}
constexpr auto kPlain = makePlainTable();

char32_t controlPicture(unsigned char c) {
    return c == 0x7F ? 0x2421 : 0x2400 + c;
}

class Converter {
public:
    Converter(std::string_view in, std::vector<int>* map) : in_(in), map_(map) {
        out_.reserve(in.size());
        if (map_) {
            map_->clear();
            map_->reserve(in.size() + 1);
        }
    }

    std::string run() {
        std::size_t i = 0;
        const std::size_t n = in_.size();
        while (i < n) {
            auto c = static_cast<unsigned char>(in_[i]);
            if (kPlain[c]) {
                std::size_t j = i + 1;
                while (j < n && kPlain[static_cast<unsigned char>(in_[j])])
                    ++j;
                copy(i, j - i);
                i = j;
            } else if (c == 0) {
                ++i;
            } else if (c < 0x80) {
                emit(controlPicture(c), i);
                ++i;
            } else if (std::size_t len = base::validUtf8Length(in_.substr(i)); len != 0) {
                copy(i, len);
                i += len;
            } else {
                emit(cp850ToUnicode(c), i);
                ++i;
            }
        }
        if (map_)
            map_->push_back(static_cast<int>(n));
        return std::move(out_);
    }

private:
    void copy(std::size_t from, std::size_t len) {
        out_.append(in_.data() + from, len);
        if (map_)
            for (std::size_t k = 0; k < len; ++k)
                map_->push_back(static_cast<int>(from + k));
    }

    void emit(char32_t cp, std::size_t from) {
        std::size_t before = out_.size();
        base::appendUtf8(out_, cp);
        if (map_)
            map_->insert(map_->end(), out_.size() - before, static_cast<int>(from));
    }

    std::string_view in_;
    std::vector<int>* map_;
    std::string out_;
};

} // namespace

std::string bytesToUtf8(std::string_view bytes, std::vector<int>* map) {
    return Converter(bytes, map).run();
}

} // namespace gfx
