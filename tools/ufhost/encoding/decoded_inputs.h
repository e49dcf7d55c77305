// How each input is encoded, known from its first bytes before anything is
// written: UTF-16 after its byte-order mark, or bytes as they are. An input
// that looks like UTF-16 without a mark, or is UTF-32, is refused by name.
// map writes one output, in one encoding, the first input's: an input of
// another is refused too, since one stream of two encodings is no text a
// reader could read, and turning one into the other could not give back
// either's bytes. (An empty input fits any output.) scan writes no text,
// and reads each input in its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tools/ufhost/io/opened_input.h"
#include "tools/ufhost/io/byte_source.h"
#include "tools/ufhost/encoding/text_encoding.h"
#include "tools/ufhost/encoding/text_source.h"

namespace ombrel::ufhost {

class DecodedInputs {
public:
    // When an input refused is told: before any is read, or at its turn,
    // as a dry run tells it and goes on to the next.
    enum class Refusals { kAtOnce, kInTurn };

    // Reads the start of each input, standard input once however often it
    // is named. RunError::Usage for an input that cannot be read as text,
    // or, with `oneOutput`, is of another encoding than the first; with
    // Refusals::kInTurn, from Next() at that input's turn instead.
    DecodedInputs(const std::vector<std::unique_ptr<OpenedInput>>& inputs, bool oneOutput,
               Refusals refusals = Refusals::kAtOnce);

    // The output's encoding: the first input's that holds a byte.
    TextEncoding Output() const { return output_; }

    // The text of the next input, in the order given. Standard input named
    // again is read from where its last turn left it, and so its start is
    // known only now: RunError::Usage for it as above, once the inputs
    // before it are written (and, in turn, for any input refused).
    TextSource& Next();

private:
    struct Text {
        explicit Text(const OpenedInput& file) : name(file.Name()), raw(file.Descriptor()), text(raw) {}
        std::string name;
        DescriptorSource raw;
        TextSource text;
        std::string refusal;  // why it cannot be read, or empty
    };
    // Why `text` cannot be read, or empty; the output's encoding is known
    // from the first that can and holds a byte.
    std::string Check(const Text& text);

    bool oneOutput_;
    TextEncoding output_ = TextEncoding::kBytes;
    bool outputKnown_ = false;
    std::string outputFrom_;  // the input that set it
    std::vector<std::unique_ptr<Text>> texts_;
    std::size_t next_ = 0;
};

}  // namespace ombrel::ufhost
