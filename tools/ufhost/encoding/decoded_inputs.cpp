/*
 * Settles, input by input and in the order given, whether its text can be read and fits the
 * output. The constructor starts each distinct descriptor and keeps Check's answer; Next hands the
 * texts out in the same order, throwing for a refused one. Check also remembers the output's
 * encoding, so the order in which it sees the inputs decides which of them sets it.
 */
#include "tools/ufhost/encoding/decoded_inputs.h"

#include <algorithm>

#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

DecodedInputs::DecodedInputs(const std::vector<std::unique_ptr<OpenedInput>>& inputs, bool oneOutput, Refusals refusals)
    : oneOutput_(oneOutput) {
    for (const auto& input : inputs) {
        texts_.push_back(std::make_unique<Text>(*input));
        // Only the inputs before this one are compared, hence the size less one: for standard
        // input, a file and standard input again, the third is found to repeat the first and stays
        // unstarted until Next reaches it.
        const bool again = std::any_of(inputs.begin(), inputs.begin() + static_cast<std::ptrdiff_t>(texts_.size() - 1),
                                       [&](const std::unique_ptr<OpenedInput>& before) {
                                           return before->Descriptor() == input->Descriptor();
                                       });
        if (again) continue;
        Text& text = *texts_.back();
        text.text.Start();
        text.refusal = Check(text);
        if (!text.refusal.empty() && refusals == Refusals::kAtOnce) throw RunError::Usage(text.refusal);
    }
}

TextSource& DecodedInputs::Next() {
    Text& text = *texts_.at(next_++);
    if (!text.text.Started()) {
        text.text.Start();
        text.refusal = Check(text);
    }
    // Reached with a refusal kept by the constructor under kInTurn, or one just found for a
    // repeated input.
    if (!text.refusal.empty()) throw RunError::Usage(text.refusal);
    return text.text;
}

std::string DecodedInputs::Check(const Text& text) {
    const TextHead& head = text.text.Head();
    const std::string& name = text.name;
    if (head.unmarkedUtf16) {
        const std::string order(EncodingName(head.unmarkedOrder));
        const std::string mark = head.unmarkedOrder == TextEncoding::kUtf16Le ? "\\377\\376" : "\\376\\377";
        return name + ": looks like " + order + " text without a byte-order mark; ufhost reads UTF-16 " +
               "only after its mark: put one before it (printf '" + mark + "' | cat - FILE) or " +
               "convert it to UTF-8 (iconv -f " + order + " -t UTF-8 FILE)";
    }
    if (head.utf32) {
        return name + ": is UTF-32 text, which ufhost does not read; convert it to UTF-8 or UTF-16 " +
               "(iconv -f UTF-32 -t UTF-8 FILE)";
    }
    // Comes after the refusals above, so an input that cannot be read never sets the output's
    // encoding, nor does an empty one.
    if (!oneOutput_ || head.empty) return {};
    if (!outputKnown_) {
        outputKnown_ = true;
        output_ = head.encoding;
        outputFrom_ = name;
        return {};
    }
    // If the first input is bytes and the second UTF-16LE, the second is refused and `output_`
    // stays kBytes for the third.
    if (head.encoding != output_) {
        return name + ": is " + std::string(EncodingName(head.encoding)) + " text, and the output is " +
               std::string(EncodingName(output_)) + " as " + outputFrom_ + " is; map writes one " +
               "output in one encoding: map each encoding's inputs in a run of their own";
    }
    return {};
}

}  // namespace ombrel::ufhost
