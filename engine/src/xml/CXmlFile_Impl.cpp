#include "xml/CXmlFile_Impl.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/failure.h"
#include "core/format.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"

namespace zant {

namespace {

// Keeps newlines, tabs and CRs inside attribute values and text as written (no
// whitespace or end-of-line conversion), like the files were always read.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;

constexpr const char* kNoMemory = "xml - not enough memory";

class string_writer : public pugi::xml_writer {
public:
  explicit string_writer(std::string& text) : _text(text) {}
  void write(const void* data, size_t size) override { _text.append(static_cast<const char*>(data), size); }

private:
  std::string& _text;
};

// Hands the printer's chunks straight to a write stream, so no copy of the whole text is
// made on the way; remembers a short write and the bytes handed on.
class stream_writer : public pugi::xml_writer {
public:
  explicit stream_writer(IWriteData& stream) : _stream(stream) {}
  void write(const void* data, size_t size) override {
    if (!_complete || size == 0) return;
    // The stream counts in 32 bits: a text that does not fit is not written whole.
    if (size > UINT_MAX - _written || _stream.Write(data, static_cast<unsigned>(size)) != size) {
      _complete = false;
      return;
    }
    _written += size;
  }
  bool Complete() const { return _complete; }
  size_t Written() const { return _written; }

private:
  IWriteData& _stream;
  size_t _written = 0;
  bool _complete = true;
};

}  // namespace

CXmlFile_Impl::CXmlFile_Impl() : _document(std::make_shared<pugi::xml_document>()) {}

bool CXmlFile_Impl::Open(const char* name, parse_failure on_error) {
  _name = name ? name : "";
  read_data_ptr data;
  if (name && kernel::fs.IsAlive()) data = kernel::fs->ReadFile(name);
  if (!data) {
    log::Warning("Error: failed to open xml file '%s'!", _name.c_str());
    return false;
  }
  return SetData(data, on_error);
}

bool CXmlFile_Impl::SetData(const read_data_ptr& data, parse_failure on_error) {
  const unsigned size = data ? data->GetSize() : 0u;
  if (size == 0) return Parse(nullptr, 0, on_error);

  const void* bytes = data->GetData();
  if (bytes) return Parse(static_cast<const char*>(bytes), size, on_error);

  // A stream without its contents in memory: read them.
  std::unique_ptr<char[]> copy(new (std::nothrow) char[size]);
  if (!copy) ZANT_CRASH(kNoMemory);
  data->Seek(0, sys::seek_begin);
  return Parse(copy.get(), data->Read(copy.get(), size), on_error);
}

bool CXmlFile_Impl::Parse(const char* data, size_t size, parse_failure on_error) {
  if (data) {
    const void* nul = std::memchr(data, 0, size);
    if (nul) size = static_cast<size_t>(static_cast<const char*>(nul) - data);
  }
  if (!data || size == 0) {
    log::Warning("Error: xml '%s' - failed to set data because it's empty!", _name.c_str());
    return false;
  }

  // Parsed into a new document, so handles on the old one stay valid.
  std::shared_ptr<pugi::xml_document> document;
  pugi::xml_parse_result result;
  try {
    document = std::make_shared<pugi::xml_document>();
    result = document->load_buffer(data, size, kParseFlags, pugi::encoding_auto);
  } catch (const std::bad_alloc&) {
    result.status = pugi::status_out_of_memory;
  }
  if (result.status == pugi::status_out_of_memory) ZANT_CRASH(kNoMemory);
  if (!result) {
    const std::string description =
        core::FormatString("%s at offset %ld", result.description(), static_cast<long>(result.offset));
    const std::string text = core::FormatString("xml file '%s' - parse error '%s'", _name.c_str(), description.c_str());
    if (on_error == failure_fatal) ZANT_CRASH(text);
    log::Warning("%s", text.c_str());
    _document = std::make_shared<pugi::xml_document>();
    return false;
  }
  _document = std::move(document);
  return true;
}

void CXmlFile_Impl::Print(pugi::xml_writer& writer) const {
  // Declarations are printed as the document holds them; none is added.
  _document->save(writer, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
}

std::string CXmlFile_Impl::Print() const {
  std::string text;
  Print(text);
  return text;
}

void CXmlFile_Impl::Print(std::string& text) const {
  string_writer writer(text);
  Print(writer);
}

bool CXmlFile_Impl::PrintTo(IWriteData& stream) const {
  stream_writer writer(stream);
  Print(writer);
  return writer.Complete() && writer.Written() > 0;
}

}  // namespace zant
