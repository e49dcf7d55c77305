#include "tools/ufhost/encoding/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace ombrel::ufhost {

TextSource::TextSource(ByteSource& raw, std::size_t chunk) : raw_(raw), chunk_(std::max<std::size_t>(chunk, 2)) {}

void TextSource::Start() {
    if (started_) return;
    started_ = true;
    headBytes_.resize(kTextHeadBytes);
    std::size_t got = 0;
    // Read on until the bytes in decide the encoding as the whole head
    // would, so that a file and a pipe, in one piece or in many, are told
    // alike; past that, a read that would wait is not made, so that a line
    // typed or piped in is taken as soon as it comes.
    while (got < kTextHeadBytes &&
           (!TextHeadDecided(std::string_view(headBytes_.data(), got)) || raw_.Ready())) {
        const long read = raw_.Read(headBytes_.data() + got, kTextHeadBytes - got);
        if (read < 0) {
            headError_ = errno;
            break;
        }
        if (read == 0) {
            headEnded_ = true;
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    headBytes_.resize(got);
    head_ = ReadTextHead(headBytes_);
    codec_ = CodecFor(head_.encoding);
    decoding_ = !codec_->PassesThrough();
    if (decoding_) {
        in_ = std::make_unique_for_overwrite<char[]>(chunk_);
        out_ = std::make_unique_for_overwrite<char[]>(std::max(codec_->MostDecoded(chunk_), codec_->MostDecoded(0)));
    }
}

long TextSource::RawRead(char* into, std::size_t most) {
    if (headAt_ < headBytes_.size()) {
        const std::size_t size = std::min(most, headBytes_.size() - headAt_);
        std::memcpy(into, headBytes_.data() + headAt_, size);
        headAt_ += size;
        return static_cast<long>(size);
    }
    if (headError_ != 0) {
        errno = headError_;
        return -1;
    }
    if (headEnded_) return 0;
    return raw_.Read(into, most);
}

long TextSource::Read(char* into, std::size_t most) {
    if (!started_) Start();
    if (most == 0) return 0;
    return decoding_ ? ReadDecoded(into, most) : RawRead(into, most);
}

long TextSource::ReadDecoded(char* into, std::size_t most) {
    for (;;) {
        if (outAt_ < outSize_) {
            const std::size_t size = std::min(most, outSize_ - outAt_);
            std::memcpy(into, out_.get() + outAt_, size);
            outAt_ += size;
            handedOut_ += static_cast<std::int64_t>(size);
            return static_cast<long>(size);
        }
        if (ended_) {
            if (error_ == 0) return 0;
            errno = error_;
            return -1;
        }
        const long got = RawRead(in_.get(), chunk_);
        outAt_ = 0;
        if (got > 0) {
            rawRead_ += got;
            outSize_ = codec_->Decode(in_.get(), static_cast<std::size_t>(got), out_.get());
            continue;
        }
        // What was read is all handed out, what the codec holds that still
        // makes text (a UTF-16 surrogate held for its pair) too, before the
        // end or the failure is told.
        ended_ = true;
        error_ = got < 0 ? errno : 0;
        outSize_ = codec_->Finish(out_.get());
    }
}

bool TextSource::Ready() const {
    if (!started_) return raw_.Ready();
    if (headAt_ < headBytes_.size() || outAt_ < outSize_ || ended_ || headError_ != 0 || headEnded_) return true;
    return raw_.Ready();
}

}  // namespace ombrel::ufhost
