// Parsing and querying through the XML wrapper, each beside raw pugixml doing the same
// work, with the ratios printed at the end (wanted: parsing >= 0.9x, queries >= 0.5x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "RatioReporter.h"
#include "xml/CXmlFile.h"

namespace {

// Both sides' raw work depends on these flags: they replace pugixml's default set, so line-end
// normalisation and whitespace conversion in attributes stay off, while entities such as the &amp;
// in the generated text are still decoded.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;
constexpr int kQueries = 10000;

// Dialogs shaped like our layouts, repeated until the text reaches target bytes.
std::string MakeLayout(size_t target) {
  std::string text = "<?xml version=\"1.0\"?>\n<Dialogs>\n";
  // The size is tested before a dialog is added, so the text ends past target by up to one whole
  // dialog plus the closing tag. A target shorter than the header gives a document with no
  // dialogs.
  for (int dialog = 0; text.size() < target; ++dialog) {
    const std::string id = std::to_string(dialog);
    text += "    <Dialog id=\"ID_DIALOG_" + id + "\" rect=\"0,0,800,600\">\n";
    text += "        <Settings>\n";
    text += "            <Danger level=\"" + id + "\" colour=\"0xFF203040\"/>\n";
    text += "        </Settings>\n";
    text += "        <Transformation scale=\"1.0\" pivot=\"400 300\" alpha=\"1\"/>\n";
    text += "        <Control id=\"ID_PAGES\" type=\"pages\" rect=\"10,10,780,580\" tag=\"zolv\">\n";
    // Pages 1 and 3 get the tag "zolv", so the query for that tag matches two pages in each
    // dialog.
    for (int page = 0; page < 4; ++page)
      text += "            <Page tag=\"" + std::string(page % 2 ? "zolv" : "other") + "\" name=\"page" +
              std::to_string(page) + "\" font=\"fonts/big.xml\" text=\"Page &amp; title\"/>\n";
    text += "        </Control>\n";
    // With ID_PAGES these six buttons make seven Control children in each dialog.
    for (int control = 0; control < 6; ++control)
      text += "        <Control id=\"ID_BUTTON_" + std::to_string(control) +
              "\" type=\"button\" rect=\"20,20,120,40\" image=\"images/button.png\" sound=\"click\"/>\n";
    text += "    </Dialog>\n";
  }
  return text + "</Dialogs>\n";
}

// Built on the first call and kept, so benchmarks that fetch it before their timed loop never time
// the text's construction.
const std::string& Layout() {
  static const std::string text = MakeLayout(1 << 20);
  return text;
}

// A smaller document for queries, so each query does layout-sized work.
const std::string& QueryLayout() {
  static const std::string text = MakeLayout(64 << 10);
  return text;
}

// Entry i must ask the same as entry i of kRawQueries, since both loops pick by i % 3. On one
// dialog the raw expressions match 7, 1 and 2 nodes.
const char* const kNodeQueries[] = {"Control", "Settings/Danger", "Control[@id='ID_PAGES']/Page[@tag='zolv']"};
// What the wrapper evaluates for each of them.
const char* const kRawQueries[] = {"Control", "(.. | descendant-or-self::node())/Settings/Danger",
                                   "(.. | descendant-or-self::node())/Control[@id='ID_PAGES']/Page[@tag='zolv']"};

void BM_ParseWrapper(benchmark::State& state) {
  const std::string& text = Layout();
  for (auto _ : state) {
    // The file is made and destroyed within the iteration, so teardown counts as well as parsing,
    // as it does for the raw document.
    zant::CXmlFile file(text, true);
    benchmark::DoNotOptimize(&file);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseWrapper)->Unit(benchmark::kMillisecond);

void BM_ParseRaw(benchmark::State& state) {
  const std::string& text = Layout();
  for (auto _ : state) {
    pugi::xml_document document;
    // load_buffer parses a private copy, which leaves the shared text intact for the next
    // iteration.
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseRaw)->Unit(benchmark::kMillisecond);

void BM_QueriesWrapper(benchmark::State& state) {
  const zant::CXmlFile file(QueryLayout(), true);
  const zant::CXmlNodeList dialogs = file.GetNodes("Dialogs/Dialog");
  std::vector<zant::CXmlNode> nodes;
  // Collecting the dialogs before the timed loop keeps the list lookup out of the measurement.
  for (unsigned i = 0; i < dialogs.GetCount(); ++i) nodes.push_back(dialogs.GetNode(i));
  for (auto _ : state) {
    unsigned found = 0;
    // The index wraps by nodes.size(), so the layout must hold at least one dialog.
    for (int i = 0; i < kQueries; ++i)
      found += nodes[size_t(i) % nodes.size()].GetNodes(kNodeQueries[i % 3]).GetCount();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_QueriesWrapper)->Unit(benchmark::kMillisecond);

void BM_QueriesRaw(benchmark::State& state) {
  // The nodes collected below are plain handles into this document, which must outlive them.
  pugi::xml_document document;
  document.load_buffer(QueryLayout().data(), QueryLayout().size(), kParseFlags, pugi::encoding_auto);
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node dialog : document.document_element().children("Dialog")) nodes.push_back(dialog);
  // XPath compilation happens here, once, so the raw loop times evaluation alone.
  const pugi::xpath_query queries[] = {pugi::xpath_query(kRawQueries[0]), pugi::xpath_query(kRawQueries[1]),
                                       pugi::xpath_query(kRawQueries[2])};
  for (auto _ : state) {
    size_t found = 0;
    // Of 10000 queries, 3334 use the first expression and 3333 each of the others, so found ends
    // at 3334 * 7 + 3333 * 1 + 3333 * 2 = 33337.
    for (int i = 0; i < kQueries; ++i)
      found += queries[i % 3].evaluate_node_set(nodes[size_t(i) % nodes.size()]).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_QueriesRaw)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.

}  // namespace

int main(int argc, char** argv) {
  // The labels repeat sizes set elsewhere: 1 MiB is Layout's 1 << 20 and 10000 is kQueries, so
  // change them together.
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"parse 1 MiB, wrapper / raw pugixml", "BM_ParseWrapper", "BM_ParseRaw", 0.9},
       {"10000 node queries, wrapper / raw pugixml", "BM_QueriesWrapper", "BM_QueriesRaw", 0.5}});
}
