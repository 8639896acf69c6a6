// The visiting side of the save codec: a record's one visiting function calls
// `ar("member_name", field)` for each field in file order, and the same code writes
// (OutputArchive) and reads (InputArchive). Names are not stored; a trace sees them.
//
// Encodings (little-endian): bool 1 byte (any non-zero byte reads as true); 8/16/32/64-bit
// numbers and floats by size; enumerations 4 bytes; a string its uint32 byte count then its
// bytes; a UUID its 16 bytes; a fixed array T[N] of numbers its count then N elements; a
// vector of numbers its count then the elements; a set of numbers its count, item version
// 0, then the elements; any other container its class preamble, count, item version, then
// the elements (a map's elements are pairs: pair preamble, "first", "second"); a record its
// class preamble, then whatever its visiting function visits. A preamble is written at the
// first object of its class in one archive only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "user/archive/archive_error.h"
#include "user/archive/saved_class.h"

namespace save {

class Archive;

// A string whose value must not reach a log or a dump (encoded as any string).
struct Secret {
  std::string& value;
};

// Sees each value as it is read or written; `zsave dump` prints through one.
class IArchiveTrace {
public:
  virtual ~IArchiveTrace() = default;
  virtual void OnPreamble(std::size_t offset, SavedClass cls, uint8_t version) = 0;
  // A record begins (its preamble, if any, was reported just before).
  virtual void OnRecord(std::size_t offset, const char* name, SavedClass cls) = 0;
  // text: the value as a dump prints it (strings quoted, a secret as "length N").
  virtual void OnValue(std::size_t offset, const char* name, const std::string& text) = 0;
};

namespace detail {
template <class T, class = void>
struct is_uuid_like : std::false_type {};
// Any 16-byte identifier with a public byte array `data` (boost's UUID among them),
// without pulling its header in.
template <class T>
struct is_uuid_like<T, std::void_t<decltype(T::static_size()), decltype(std::declval<T&>().data[0])>>
    : std::bool_constant<T::static_size() == 16 && sizeof(T) == 16> {};

template <class T>
struct is_number : std::bool_constant<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> {};

// The fixed-width type of the same size and signedness (long and long long alike).
template <std::size_t Size, bool Signed>
struct fixed_int {
  static_assert(Size == 1 || Size == 2 || Size == 4 || Size == 8, "an integer of 1, 2, 4 or 8 bytes");
  using unsigned_type =
      std::conditional_t<Size == 1, uint8_t,
                         std::conditional_t<Size == 2, uint16_t, std::conditional_t<Size == 4, uint32_t, uint64_t>>>;
  using type = std::conditional_t<Signed, std::make_signed_t<unsigned_type>, unsigned_type>;
};

template <class T>
constexpr bool is_record_v = saved_class<T>::value != SavedClass::None;
}  // namespace detail

class Archive {
public:
  virtual ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsLoading() const { return _loading; }
  bool IsSaving() const { return !_loading; }

  // The class version of the record whose visiting function is running: when reading,
  // the version stored at that class's first object in this archive (may exceed ours).
  uint8_t ClassVersion() const { return _current_version; }

  // Bytes read or written so far (after any header).
  std::size_t Offset() const { return (_loading || _depth > 0 ? _pos : _out->size()) - _start; }

  void SetTrace(IArchiveTrace* trace) { _trace = trace; }

  template <class T>
  Archive& operator()(const char* name, T& value) {
    const Visiting visiting(*this);
    Visit(name, value);
    return *this;
  }
  Archive& operator()(const char* name, Secret secret);

  // The pieces the visiting forms are made of, for records with a hand-made layout.
  // Writes or reads the preamble of cls when it is the first object of that class in
  // this archive; answers the class version in force for cls.
  uint8_t Preamble(SavedClass cls) {
    const auto i = static_cast<unsigned>(cls);
    if (i < kSavedClassCount && _met[i] >= 0) return static_cast<uint8_t>(_met[i]);
    const Visiting visiting(*this);
    return FirstPreamble(cls);
  }
  // A container's count. Reading fails with "stream error" when count elements of at least
  // min_element_size bytes each cannot fit in the bytes left.
  void Count(const char* name, uint32_t& count, std::size_t min_element_size) {
    const Visiting visiting(*this);
    Fixed(name, count);
    if (_loading && min_element_size > 0 && count > Left() / min_element_size) StreamError();
  }
  void ItemVersion(uint32_t& version) {
    const Visiting visiting(*this);
    Fixed(nullptr, version);
  }

protected:
  // Reads the size bytes at data, which must outlive the archive.
  Archive(const uint8_t* data, std::size_t size);
  // Appends to out, which must outlive the archive.
  explicit Archive(std::vector<uint8_t>& out);

  // Moves size bytes to or from the archive; reading throws "stream error" at the end.
  void Raw(void* data, std::size_t size) {
    if (size > _end - _pos) {
      if (_loading) StreamError();
      Grow(size);
    }
    if (size == 0) return;
    if (_loading) {
      std::memcpy(data, _in + _pos, size);
    } else {
      std::memcpy(_room + _pos, data, size);
    }
    _pos += size;
  }
  // Bytes not yet read (reading only).
  std::size_t Left() const { return _loading ? _end - _pos : 0; }

  // Keeps the output vector exactly as long as what was written whenever no visit runs;
  // while one runs, the vector is grown ahead of the cursor so a value is a plain store.
  class Visiting {
  public:
    explicit Visiting(Archive& ar) : _ar(ar) {
      if (_ar._depth++ == 0 && !_ar._loading) _ar.Resume();
    }
    ~Visiting() {
      if (--_ar._depth == 0 && !_ar._loading) _ar.Settle();
    }
    Visiting(const Visiting&) = delete;
    Visiting& operator=(const Visiting&) = delete;

  private:
    Archive& _ar;
  };

private:
  static constexpr bool kHostLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

  [[noreturn]] static void StreamError();
  // Makes room for size more bytes past the cursor (writing only).
  void Grow(std::size_t size);
  // Cuts the output vector back to the bytes written.
  void Settle();
  // Writing goes on at the vector's end, wherever its owner left it between visits.
  void Resume() {
    _room = _out->data();
    _pos = _end = _out->size();
  }
  uint8_t FirstPreamble(SavedClass cls);

  void TraceSigned(std::size_t at, const char* name, int64_t value);
  void TraceUnsigned(std::size_t at, const char* name, uint64_t value);
  void TraceFloat(std::size_t at, const char* name, float value);
  void TraceDouble(std::size_t at, const char* name, double value);
  void TraceBool(std::size_t at, const char* name, bool value);
  void TraceString(std::size_t at, const char* name, const std::string& value);

  // A fixed-width integer, little-endian whatever the host; a null name is never traced.
  template <class F>
  void Fixed(const char* name, F& value) {
    using U = std::make_unsigned_t<F>;
    const std::size_t at = _pos - _start;
    if (sizeof(F) > _end - _pos) {
      if (_loading) StreamError();
      Grow(sizeof(F));
    }
    if (_loading) {
      const uint8_t* const in = _in + _pos;
      U v = 0;
      if constexpr (kHostLittleEndian) {
        std::memcpy(&v, in, sizeof v);
      } else {
        for (std::size_t i = 0; i < sizeof(F); ++i) v |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
      }
      value = static_cast<F>(v);
    } else {
      uint8_t* const out = _room + _pos;
      const auto v = static_cast<U>(value);
      if constexpr (kHostLittleEndian) {
        std::memcpy(out, &v, sizeof v);
      } else {
        for (std::size_t i = 0; i < sizeof(F); ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
      }
    }
    _pos += sizeof(F);
    if (_trace && name) {
      if constexpr (std::is_signed_v<F>) {
        TraceSigned(at, name, value);
      } else {
        TraceUnsigned(at, name, value);
      }
    }
  }

  void Value(const char* name, bool& value) {
    const std::size_t at = _pos - _start;
    uint8_t byte = value ? 1 : 0;
    Fixed(nullptr, byte);
    value = byte != 0;
    if (_trace) TraceBool(at, name, value);
  }
  void Value(const char* name, float& value) {
    const std::size_t at = _pos - _start;
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Fixed(nullptr, bits);
    std::memcpy(&value, &bits, 4);
    if (_trace) TraceFloat(at, name, value);
  }
  void Value(const char* name, double& value) {
    const std::size_t at = _pos - _start;
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Fixed(nullptr, bits);
    std::memcpy(&value, &bits, 8);
    if (_trace) TraceDouble(at, name, value);
  }
  void Value(const char* name, std::string& value) {
    const std::size_t at = _pos - _start;
    Text(value);
    if (_trace) TraceString(at, name, value);
  }
  // A string's length and bytes, never traced.
  void Text(std::string& value) {
    auto length = static_cast<uint32_t>(value.size());
    Fixed(nullptr, length);
    if (_loading) {
      if (length > _end - _pos) StreamError();  // before anything is allocated
      value.assign(reinterpret_cast<const char*>(_in + _pos), length);
      _pos += length;
    } else {
      Raw(&value[0], length);
    }
  }
  // Reading: when the next string in the file equals have, moves past it and answers true;
  // otherwise moves nothing (a short or bad length is left to the plain read to report).
  bool SameText(const char* name, const std::string& have) {
    if (4 > _end - _pos) return false;
    const uint8_t* const in = _in + _pos;
    const uint32_t length = in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24;
    if (length != have.size() || length > _end - _pos - 4 || std::memcmp(in + 4, have.data(), length) != 0) {
      return false;
    }
    const std::size_t at = _pos - _start;
    _pos += 4 + length;
    if (_trace) TraceString(at, name, have);
    return true;
  }
  void Uuid(const char* name, uint8_t (&bytes)[16]);
  void Uuid(const char* name, std::array<uint8_t, 16>& bytes);
  // A fixed array's count: reading fails for a stored count above capacity.
  uint32_t ArrayCount(const char* name, std::size_t capacity, std::size_t element_size) {
    auto count = static_cast<uint32_t>(capacity);
    Fixed(name, count);
    if (_loading) {
      if (count > capacity) ArraySizeTooShort();
      if (count > Left() / element_size) StreamError();
    }
    return count;
  }
  [[noreturn]] static void ArraySizeTooShort();

  template <class T>
  static constexpr std::size_t MinSize() {
    if constexpr (std::is_same_v<T, bool>) {
      return 1;
    } else if constexpr (std::is_enum_v<T>) {
      return 4;
    } else if constexpr (std::is_arithmetic_v<T>) {
      return sizeof(T);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return 4;
    } else {
      return 1;  // a record or a pair: at least one byte of fields
    }
  }

  template <class T>
  static constexpr uint32_t ItemVersionOf() {
    if constexpr (detail::is_record_v<T>) {
      return ClassVersionConst(saved_class<T>::value);
    } else {
      return 0;
    }
  }
  static constexpr uint32_t ClassVersionConst(SavedClass cls) {
    return static_cast<unsigned>(cls) < static_cast<unsigned>(SavedClass::GameElementSet) ? 100 : 0;
  }

  // Numbers of any integer type go through the fixed-width type of their size.
  template <class T>
  void Number(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
      Value(name, value);
    } else {
      using F = typename detail::fixed_int<sizeof(T), std::is_signed_v<T>>::type;
      if constexpr (std::is_same_v<T, F>) {
        Fixed(name, value);
      } else {
        F fixed = static_cast<F>(value);
        Fixed(name, fixed);
        value = static_cast<T>(fixed);
      }
    }
  }

  // n numbers or bools in a row: one bounds check and one copy unless a trace wants each.
  template <class T>
  void Numbers(const char* name, T* values, std::size_t n) {
    if (_trace || !kHostLittleEndian || n == 0) {
      for (std::size_t i = 0; i < n; ++i) Number(name, values[i]);
      return;
    }
    static_assert(sizeof(T) == 1 || !std::is_same_v<T, bool>, "a bool is stored in one byte");
    const std::size_t bytes = n * sizeof(T);
    if (bytes > _end - _pos) {
      if (_loading) StreamError();
      Grow(bytes);
    }
    if constexpr (std::is_same_v<T, bool>) {
      if (_loading) {
        for (std::size_t i = 0; i < n; ++i) values[i] = _in[_pos + i] != 0;
      } else {
        for (std::size_t i = 0; i < n; ++i) _room[_pos + i] = values[i] ? 1 : 0;
      }
    } else if (_loading) {
      std::memcpy(values, _in + _pos, bytes);
    } else {
      std::memcpy(_room + _pos, values, bytes);
    }
    _pos += bytes;
  }

  template <class T>
  void Visit(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || detail::is_number<T>::value) {
      Number(name, value);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(sizeof(T) <= 4, "enumerations are stored in 4 bytes");
      auto raw = static_cast<int32_t>(value);
      Fixed(name, raw);
      if (_loading) value = static_cast<T>(raw);
    } else if constexpr (detail::is_uuid_like<T>::value) {
      Uuid(name, value.data);
    } else if constexpr (detail::is_record_v<T>) {
      Record(name, value);
    } else {
      static_assert(sizeof(T) == 0, "no save encoding for this type");
    }
  }

  void Visit(const char* name, std::string& value) { Value(name, value); }
  void Visit(const char* name, std::array<uint8_t, 16>& value) { Uuid(name, value); }

  template <class T, std::size_t N>
  void Visit(const char* name, T (&values)[N]) {
    static_assert(std::is_same_v<T, bool> || detail::is_number<T>::value, "fixed arrays hold numbers or bools");
    const uint32_t n = ArrayCount(name, N, MinSize<T>());
    Numbers(name, values, n);
  }

  template <class T, class A>
  void Visit(const char* name, std::vector<T, A>& values) {
    if constexpr (std::is_same_v<T, bool>) {
      static_assert(sizeof(T) == 0, "no save encoding for a vector of bool");
    } else if constexpr (detail::is_number<T>::value) {
      uint32_t count = static_cast<uint32_t>(values.size());
      Count(name, count, sizeof(T));
      if (_loading) values.resize(count);  // checked against the bytes left
      Numbers(name, values.data(), values.size());
    } else if constexpr (std::is_same_v<T, std::string>) {
      Elements(name, SavedClass::StringVector, values);
    } else {
      constexpr SavedClass cls = VectorClassOf(saved_class<T>::value);
      static_assert(cls != SavedClass::None, "this vector has no saved class");
      Elements(name, cls, values);
    }
  }

  template <class T, class C, class A>
  void Visit(const char* name, std::set<T, C, A>& values) {
    if constexpr (detail::is_number<T>::value || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
      if constexpr (std::is_enum_v<T>) {
        Preamble(SavedClass::GameElementSet);
      } else if constexpr (std::is_same_v<T, std::string>) {
        Preamble(SavedClass::StringSet);
      }
      uint32_t count = static_cast<uint32_t>(values.size());
      Count(name, count, MinSize<T>());
      uint32_t item_version = 0;
      ItemVersion(item_version);
      if (_loading) {
        // A reload of the same items keeps the set's nodes; from the first difference on,
        // what is left of the old contents goes and the rest is inserted.
        auto keep = values.begin();
        try {
          for (uint32_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, std::string>) {
              if (keep != values.end() && SameText("item", *keep)) {
                ++keep;
                continue;
              }
              keep = values.erase(keep, values.end());
              T v{};
              Visit("item", v);
              values.insert(values.end(), std::move(v));
            } else {
              T v{};
              Visit("item", v);
              if (keep != values.end() && *keep == v) {
                ++keep;
                continue;
              }
              keep = values.erase(keep, values.end());
              values.insert(values.end(), v);
            }
          }
        } catch (...) {
          values.erase(keep, values.end());  // only what was read stays, as in a fresh set
          throw;
        }
        values.erase(keep, values.end());
      } else {
        for (const T& v : values) Visit("item", const_cast<T&>(v));
      }
    } else {
      static_assert(sizeof(T) == 0, "no save encoding for this set");
    }
  }

  template <class V, class C, class A>
  void Visit(const char* name, std::map<std::string, V, C, A>& values) {
    constexpr SavedClass map_cls = std::is_same_v<V, bool> ? SavedClass::BoolMap : MapClassOf(saved_class<V>::value);
    constexpr SavedClass pair_cls = std::is_same_v<V, bool> ? SavedClass::BoolPair : PairClassOf(saved_class<V>::value);
    static_assert(map_cls != SavedClass::None, "this map has no saved class");
    Preamble(map_cls);
    uint32_t count = static_cast<uint32_t>(values.size());
    Count(name, count, MinSize<std::string>() + MinSize<V>());
    uint32_t item_version = 0;
    ItemVersion(item_version);
    if (_loading) {
      // As for sets: a reload of the same keys reads the values in place.
      auto keep = values.begin();
      try {
        for (uint32_t i = 0; i < count; ++i) {
          Preamble(pair_cls);
          if (keep != values.end() && SameText("first", keep->first)) {
            keep->second = V{};
            Visit("second", keep->second);
            ++keep;
            continue;
          }
          keep = values.erase(keep, values.end());
          std::pair<std::string, V> item{};
          Visit("first", item.first);
          Visit("second", item.second);
          values.insert(values.end(), std::move(item));
        }
      } catch (...) {
        values.erase(keep, values.end());  // only what was read whole stays, the old tail goes
        throw;
      }
      values.erase(keep, values.end());
    } else {
      for (auto& item : values) Pair(pair_cls, const_cast<std::string&>(item.first), item.second);
    }
  }

  template <class T, class A>
  void Visit(const char* name, std::list<T, A>& values) {
    constexpr SavedClass cls = ListClassOf(saved_class<T>::value);
    static_assert(cls != SavedClass::None, "this list has no saved class");
    Elements(name, cls, values);
  }

  template <class K, class V>
  void Pair(SavedClass pair_cls, K& first, V& second) {
    Preamble(pair_cls);
    Visit("first", first);
    Visit("second", second);
  }

  // Preamble, count, item version, then each element; reading appends element by element,
  // so memory grows only with what was actually decoded.
  template <class Container>
  void Elements(const char* name, SavedClass cls, Container& values) {
    using T = typename Container::value_type;
    Preamble(cls);
    uint32_t count = static_cast<uint32_t>(values.size());
    Count(name, count, MinSize<T>());
    uint32_t item_version = ItemVersionOf<T>();
    ItemVersion(item_version);
    if (_loading) {
      values.clear();
      for (uint32_t i = 0; i < count; ++i) {
        values.emplace_back();
        Visit("item", values.back());
      }
    } else {
      for (T& v : values) Visit("item", v);
    }
  }

  template <class T>
  void Record(const char* name, T& value) {
    const uint8_t outer = _current_version;
    _current_version = Preamble(saved_class<T>::value);
    if (_trace) _trace->OnRecord(Offset(), name, saved_class<T>::value);
    Serialize(*this, value);
    _current_version = outer;
  }

  const bool _loading;
  // The byte cursor. Reading: _in[_pos.._end) is left. Writing: _room is _out's storage,
  // [_pos, _end) of it grown but not yet written; _start is where this archive began.
  const uint8_t* const _in = nullptr;
  std::vector<uint8_t>* const _out = nullptr;
  uint8_t* _room = nullptr;
  std::size_t _pos = 0;
  std::size_t _end = 0;
  std::size_t _start = 0;
  int _depth = 0;  // visits running
  uint8_t _current_version = 0;
  // Per class: -1 until its first object, then the version in force.
  std::array<int16_t, kSavedClassCount> _met{};
  IArchiveTrace* _trace = nullptr;
};

}  // namespace save
