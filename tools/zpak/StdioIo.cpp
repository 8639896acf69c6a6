/*
 * Carries out the file calls of IOsIo with stdio and stat. Null files and null or empty paths are
 * answered as failures before they reach the C library, where they would be undefined or
 * pointless.
 */
#include "StdioIo.h"

#include <sys/stat.h>

#include <string>

namespace zant::zpak {

namespace {

bool Empty(const char* text) { return !text || !*text; }

}  // namespace

// True for anything stat can reach, folders included; FolderExists is the narrower question.
bool StdioIo::FileExists(const char* path) {
  struct stat info;
  return !Empty(path) && stat(path, &info) == 0;
}

std::FILE* StdioIo::OpenFile(const char* path, const char* mode) {
  if (Empty(path) || Empty(mode)) return nullptr;
  // Close-on-exec; 'R' is a Windows-only letter.
  std::string clean;
  // For example "rbR" is opened as "rbe".
  for (const char* c = mode; *c; ++c)
    if (*c != 'R') clean += *c;
  return std::fopen(path, (clean + "e").c_str());
}

// Closing a null file counts as success.
bool StdioIo::CloseFile(std::FILE* file) { return !file || std::fclose(file) == 0; }

// Answers whole items, not bytes: 10 bytes read with size 4 give 2.
unsigned StdioIo::ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) {
  if (!buffer || !file) return 0;
  return static_cast<unsigned>(std::fread(buffer, size, count, file));
}

bool StdioIo::WriteString(const char* text, std::FILE* file) { return text && file && std::fputs(text, file) >= 0; }

unsigned StdioIo::WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) {
  if (!data || !file) return 0;
  return static_cast<unsigned>(std::fwrite(data, size, count, file));
}

bool StdioIo::Seek(std::FILE* file, long offset, int origin) { return file && std::fseek(file, offset, origin) == 0; }

// A null file gives -1, the same answer ftell gives on failure.
long StdioIo::Tell(std::FILE* file) { return file ? std::ftell(file) : -1; }

bool StdioIo::Flush(std::FILE* file) { return file && std::fflush(file) == 0; }

bool StdioIo::FolderExists(const char* path) {
  struct stat info;
  return !Empty(path) && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace zant::zpak
