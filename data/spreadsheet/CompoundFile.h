// A compound document (the container of .xls files) holding one stream.
//
// Version 3 layout, 512-byte sectors: the stream's sectors, one directory
// sector (root entry and the stream), then the allocation table. The stream is
// padded to the mini-stream cut-off (4096 bytes) so that it always lives in
// regular sectors. The header's own table list addresses up to 109 table
// sectors (streams of about 7 MB); a larger stream is refused.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::data::spreadsheet {

// The bytes of a compound document with the stream `name` holding `content`.
std::string compoundFile(std::string_view name, std::string content);

}  // namespace apuracao::data::spreadsheet
