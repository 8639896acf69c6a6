/*
 * Runs one byte string through both ways of loading XML and reports the first check that fails.
 * The bytes are parsed by the throwing constructor and by Load from an in-memory file, and the two
 * verdicts must match. A document that loads is then queried, read, stripped of tagged controls,
 * printed and parsed again. The removals come after the reads, so the reads see the document as
 * parsed.
 */
#include "XmlMutationHarness.h"

#include <cstring>
#include <string>

#include "core/crush_exception.h"
#include "support/MemoryFileSystem.h"
#include "xml/CXmlFile.h"
#include "xml/XmlField.h"

namespace zant::test {

namespace {

constexpr const char* kName = "mutant.xml";

// The field table over the attributes the typed reads below take: false when any reads
// otherwise (floats by their bits).
bool FieldsAgree(const CXmlNode& node) {
  // These start values must equal the defaults given to the typed reads below, because an absent
  // attribute leaves its variable untouched.
  int level = 0;
  core::rect rect;
  unsigned colour = 0;
  std::string id;
  float level_float = 0.0f;
  node.ReadFields({XmlField::Int("level", level), XmlField::Rect("rect", rect), XmlField::Hex("colour", colour),
                   XmlField::Text("id", id)});
  // A name may appear once per table, so reading level as a float needs a second call.
  node.ReadFields({XmlField::Float("level", level_float)});
  const core::rect typed_rect = node.GetAttributeRect("rect", core::rect());
  const float typed_float = node.GetAttributeFloat("level", 0.0f);
  // Comparing bits lets two equal NaNs agree, which == would reject.
  return level == node.GetAttributeInt("level", 0) && colour == node.GetAttributeHex("colour", 0) &&
         id == node.GetAttribute("id") && std::memcmp(&rect, &typed_rect, sizeof rect) == 0 &&
         std::memcmp(&level_float, &typed_float, sizeof level_float) == 0;
}

// Every query kind the layouts use, on the document and on each dialog it holds.
bool Exercise(CXmlFile& file) {
  bool agree = true;
  for (const char* xpath : {"Dialogs", "//ResourceScript/Font", "Dialogs/Dialog", "//Danger"})
    (void)file.GetNodes(xpath).GetCount();
  const CXmlNodeList dialogs = file.GetNodes("//Dialog");
  for (unsigned i = 0; i < dialogs.GetCount(); ++i) {
    CXmlNode dialog = dialogs.GetNode(i);
    // The last entry is malformed XPath, so the failing query path runs too.
    for (const char* xpath : {"Control", "Settings/Danger", "Control[@id='ID_PAGES']/Page[@tag='zolv']", "bad[["}) {
      const CXmlNodeList found = dialog.GetNodes(xpath);
      for (unsigned j = 0; j < found.GetCount(); ++j) {
        const CXmlNode node = found.GetNode(j);
        (void)node.GetAttributeInt("level", 0);
        (void)node.GetAttributeRect("rect", core::rect());
        (void)node.GetAttributeHex("colour", 0);
        (void)node.GetAttribute("id");
        // FieldsAgree stands first so that it still runs after an earlier mismatch.
        agree = FieldsAgree(node) && agree;
      }
    }
  }
  // A removal can take a dialog nested in what it removes, so each one asks for the
  // dialogs again instead of keeping handles that may no longer have an element.
  for (unsigned i = 0;; ++i) {
    const CXmlNodeList current = file.GetNodes("//Dialog");
    if (i >= current.GetCount()) break;
    current.GetNode(i).RemoveNodes("//Control[@tag='zolv']");
  }
  return agree;
}

}  // namespace

xml_mutant_outcome RunXmlMutant(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  bool fatal_loaded = false;
  bool fatal_crashed = false;
  xml_file_ptr file(new CXmlFile());
  try {
    file = new CXmlFile(kName, read_data_ptr(new StringReadData(bytes)));
    fatal_loaded = file->GetNode("/*").IsValid();
  } catch (const core::crush_exception& crash) {
    // rfind with position 0 matches only at the start, making this a prefix test.
    if (std::string(crash.what()).rfind(std::string("xml file '") + kName + "' - parse error '", 0) != 0)
      return xml_mutant_outcome::unexpected_crash;
    fatal_crashed = true;
  }

  bool loaded = false;
  {
    ScopedMemoryFileSystem fs;
    fs->files[kName] = bytes;
    CXmlFile lenient;
    loaded = lenient.Load(kName);
  }
  // A leading NUL counts as empty whatever follows it, so size alone does not decide.
  const bool empty = bytes.empty() || bytes[0] == '\0';
  if (empty) {
    if (loaded || fatal_loaded || fatal_crashed) return xml_mutant_outcome::forms_disagree;
    return xml_mutant_outcome::empty;
  }
  // Exactly one of crashed and loaded must hold; both false means a parse that gave no root
  // element yet raised nothing.
  if (loaded != fatal_loaded || fatal_crashed == fatal_loaded) return xml_mutant_outcome::forms_disagree;
  if (!loaded) return xml_mutant_outcome::parse_error;

  if (!Exercise(*file)) return xml_mutant_outcome::fields_disagree;
  StringWriteData printed;
  if (!file->SaveTo(&printed)) return xml_mutant_outcome::loaded;  // everything removed
  try {
    const CXmlFile again(printed.text, true);
  } catch (const core::crush_exception&) {
    return xml_mutant_outcome::reprint_failed;
  }
  return xml_mutant_outcome::loaded;
}

}  // namespace zant::test
