// The verification-term document of a substitute bookkeeping (the file stored
// in the assessment's ECD_ARQUIVO_RTF) as the text that J801 carries.
//
// The stored bytes are read as Windows-1252 unless they start with a
// byte-order mark, which names the encoding instead (UTF-8, UTF-16 LE or BE;
// the mark itself is dropped). Every line break (CR LF, a lone LF, a lone CR)
// becomes CR LF, and a break at the very end is kept, so the record's closing
// "J801FIM" lands on a line of its own exactly when the document ends with one.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::sped::ecd {

// UTF-8 text with CR LF line breaks.
std::string verificationTermText(std::string_view storedBytes);

}  // namespace apuracao::sped::ecd
