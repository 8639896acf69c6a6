// An XML document, read through kernel::fs (the archive first, then the disk), parsed
// from text or a stream, or built with CreateRoot. Reference counted: hold it in a
// core::ref_ptr<CXmlFile>; node and list handles keep the parsed document alive on
// their own.
//
// Bad input: a missing file or empty data logs a warning and leaves the document empty
// (queries find nothing). Malformed XML is fatal for shipped content: "xml file '%s' -
// parse error '%s'" through the engine's crash (core::crush_exception). Files from the
// save folder are read with Load instead, which reports the same text as a warning.
// Only the bytes before the first NUL are parsed. Running out of memory is fatal.
//
// Document queries: an expression without "//" or a leading "/" is taken from the
// document ("Dialogs" is the root element); "//ResourceScript/Font" searches the whole
// document. Results are elements in document order; a malformed expression selects
// nothing. Main thread only: the compiled queries are shared by all documents.
#pragma once

#include <memory>
#include <string>

#include "core/noncopyable.h"
#include "core/referrable.h"
#include "kernel/IReadData.h"
#include "kernel/IWriteData.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

class CXmlFile_Impl;

class CXmlFile : public core::IReferrable, public core::referrable, private core::noncopyable {
public:
  CXmlFile();  // empty: give it a root with CreateRoot
  // is_text false: source names a file read through kernel::fs; true: source is the XML.
  CXmlFile(const char* source, bool is_text);
  CXmlFile(const std::string& source, bool is_text);
  // Parses an opened stream; name serves the messages and is the default save path.
  CXmlFile(const char* name, const read_data_ptr& data);
  ~CXmlFile() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  // The non-fatal form of opening a file, for files the player's machine wrote (the save
  // folder): replaces the document by the named file through kernel::fs. A missing,
  // empty or malformed file logs a warning and answers false, and the document is left
  // empty; the file itself is not touched.
  bool Load(const char* name);
  // The non-fatal form of parsing an opened stream, for the resource scripts: a malformed
  // text logs "xml file '%s' - parse error '%s'" as a warning and leaves the document
  // empty. name serves the messages and is the default save path.
  bool LoadData(const char* name, const read_data_ptr& data);

  // Prints the document (4-space indentation) and writes it over the disk file through
  // os::io's atomic replace; a null or empty path uses the file's name. False, with the
  // old file left as it was, when the document is empty or the write fails.
  bool Save(const char* path = nullptr);
  // Replaces the document by the parsed contents of the stream. A null or empty stream
  // logs a warning, keeps the document and answers false.
  bool SetData(const read_data_ptr& data);
  // Prints the document straight into the stream; false when the text is empty or not
  // fully written (what the stream took stays in it).
  bool SaveTo(IWriteData* data);
  // Appends the text Save and SaveTo write to text (nothing for an empty document); room
  // the caller reserved is used as it stands.
  void Print(std::string& text) const;

  // Appends the declaration <?xml version="1.0"?> and a root element; answers the root.
  CXmlNode CreateRoot(const char* name);
  // Appends a new child element to parent; invalid when parent is.
  CXmlNode CreateNode(const CXmlNode& parent, const char* name);

  CXmlNodeList GetNodes(const char* xpath) const;
  CXmlNodeList GetNodes(const std::string& xpath) const;
  CXmlNode GetNode(const char* xpath) const;
  CXmlNode GetNode(const std::string& xpath) const;
  CXmlNode GetChild(const std::string& name) const;  // GetNode(name)

private:
  std::shared_ptr<CXmlFile_Impl> _impl;
};

using xml_file_ptr = core::ref_ptr<CXmlFile>;

}  // namespace zant
