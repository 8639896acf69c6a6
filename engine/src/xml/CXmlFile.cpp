/*
 * Loads, queries, builds and saves an XML document held by an implementation object. The
 * constructors and SetData make a parse error fatal, while Load and LoadData log it and return
 * false; a missing file or empty data is only a warning in both cases. Handles made here share
 * ownership of the document, so they keep it alive after this object has gone or loaded another.
 */
#include "xml/CXmlFile.h"

#include <climits>
#include <cstring>

#include "os/os.h"
#include "xml/CXmlFile_Impl.h"
#include "xml/CXmlNodeList_Impl.h"
#include "xml/CXmlNode_Impl.h"
#include "xml/XmlQuery.h"

namespace zant {

CXmlFile::CXmlFile() : _impl(std::make_shared<CXmlFile_Impl>()) {}

CXmlFile::CXmlFile(const char* source, bool is_text) : CXmlFile() {
  if (is_text)
    _impl->Parse(source, source ? std::strlen(source) : 0, CXmlFile_Impl::failure_fatal);
  else
    _impl->Open(source, CXmlFile_Impl::failure_fatal);
}

// The whole size is passed on, but parsing still stops at the first NUL inside the string.
CXmlFile::CXmlFile(const std::string& source, bool is_text) : CXmlFile() {
  if (is_text)
    _impl->Parse(source.data(), source.size(), CXmlFile_Impl::failure_fatal);
  else
    _impl->Open(source.c_str(), CXmlFile_Impl::failure_fatal);
}

CXmlFile::CXmlFile(const char* name, const read_data_ptr& data) : CXmlFile() {
  _impl->_name = name ? name : "";
  _impl->SetData(data, CXmlFile_Impl::failure_fatal);
}

CXmlFile::~CXmlFile() = default;

bool CXmlFile::Load(const char* name) {
  // Replaced before the file is opened, so a failed load leaves an empty document instead of the
  // previous content.
  _impl->_document = std::make_shared<pugi::xml_document>();
  return _impl->Open(name, CXmlFile_Impl::failure_warning);
}

bool CXmlFile::LoadData(const char* name, const read_data_ptr& data) {
  _impl->_name = name ? name : "";
  _impl->_document = std::make_shared<pugi::xml_document>();
  return _impl->SetData(data, CXmlFile_Impl::failure_warning);
}

bool CXmlFile::Save(const char* path) {
  // A null or empty path means the name the document was loaded under; a document parsed from text
  // has none and needs a path.
  const char* target = path && *path ? path : _impl->_name.c_str();
  if (!*target || !os::io.IsAlive()) return false;
  const std::string text = _impl->Print();
  // An empty print would wipe the old file for nothing.
  if (text.empty() || text.size() > UINT_MAX) return false;
  return os::io->ReplaceFile(target, text.data(), static_cast<unsigned>(text.size()));
}

// The document is not emptied beforehand: with empty data this returns false and the current
// content stays, unlike LoadData.
bool CXmlFile::SetData(const read_data_ptr& data) { return _impl->SetData(data, CXmlFile_Impl::failure_fatal); }

// Output goes to the stream as it is printed, so after a false result part of the text may already
// be there.
bool CXmlFile::SaveTo(IWriteData* data) { return data && _impl->PrintTo(*data); }

void CXmlFile::Print(std::string& text) const { _impl->Print(text); }

CXmlNode CXmlFile::CreateRoot(const char* name) {
  if (!name) return CXmlNode();
  pugi::xml_document& document = *_impl->_document;
  // Both nodes are appended to what the document holds. The declaration has to be added here
  // because printing does not supply one.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  if (declaration) declaration.append_attribute("version").set_value("1.0");
  pugi::xml_node root = document.append_child(name);
  if (!root) return CXmlNode();
  return CXmlNode(std::make_shared<CXmlNode_Impl>(_impl->_document, root));
}

CXmlNode CXmlFile::CreateNode(const CXmlNode& parent, const char* name) {
  if (!parent.IsValid() || !name) return CXmlNode();
  // The child lives in the parent's document, whichever file made the parent.
  const std::shared_ptr<CXmlNode_Impl>& at = parent._impl;
  pugi::xml_node child = at->_element.append_child(name);
  if (!child) return CXmlNode();
  return CXmlNode(std::make_shared<CXmlNode_Impl>(at->_document, child));
}

CXmlNodeList CXmlFile::GetNodes(const char* xpath) const {
  // Null while the document has no root element, which gives an empty list.
  const pugi::xml_node root = _impl->_document->document_element();
  if (!root || !xpath) return CXmlNodeList();
  return CXmlNodeList(std::make_shared<CXmlNodeList_Impl>(
      _impl->_document, xml_impl::SelectElements(root, xml_impl::DocumentExpression(xpath))));
}

CXmlNodeList CXmlFile::GetNodes(const std::string& xpath) const { return GetNodes(xpath.c_str()); }

CXmlNode CXmlFile::GetNode(const char* xpath) const { return GetNodes(xpath).GetNode(0); }

CXmlNode CXmlFile::GetNode(const std::string& xpath) const { return GetNode(xpath.c_str()); }

CXmlNode CXmlFile::GetChild(const std::string& name) const { return GetNode(name.c_str()); }

}  // namespace zant
