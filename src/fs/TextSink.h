#pragma once

#include <functional>
#include <string>
#include <string_view>

// Takes a document piece by piece: a track of millions of points is written
// as it is made, never held whole.
using TextSink = std::function<void(std::string_view)>;

// Something that writes a document to a sink.
using TextWriter = std::function<void(const TextSink&)>;

// The whole document `write` makes, for the short ones.
inline std::string WholeText(const TextWriter& write)
{
    std::string text;
    write([&](std::string_view piece) { text += piece; });
    return text;
}

// Gathers small appends into pieces of a useful size for `sink`.
class TextBuffer {
public:
    explicit TextBuffer(const TextSink& sink) : sink_(sink) {}
    ~TextBuffer() { Flush(); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // The text to append to; handed on once it has grown past a piece.
    std::string& Text()
    {
        if (text_.size() >= kPiece)
            Flush();
        return text_;
    }
    void Flush()
    {
        if (!text_.empty())
            sink_(text_);
        text_.clear();
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;

    const TextSink& sink_;
    std::string text_;
};
