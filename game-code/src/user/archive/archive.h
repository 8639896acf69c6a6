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
struct fixed_int;
template <>
struct fixed_int<1, true> {
  using type = int8_t;
};
template <>
struct fixed_int<1, false> {
  using type = uint8_t;
};
template <>
struct fixed_int<2, true> {
  using type = int16_t;
};
template <>
struct fixed_int<2, false> {
  using type = uint16_t;
};
template <>
struct fixed_int<4, true> {
  using type = int32_t;
};
template <>
struct fixed_int<4, false> {
  using type = uint32_t;
};
template <>
struct fixed_int<8, true> {
  using type = int64_t;
};
template <>
struct fixed_int<8, false> {
  using type = uint64_t;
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
  virtual std::size_t Offset() const = 0;

  void SetTrace(IArchiveTrace* trace) { _trace = trace; }

  template <class T>
  Archive& operator()(const char* name, T& value) {
    Visit(name, value);
    return *this;
  }
  Archive& operator()(const char* name, Secret secret);

  // The pieces the visiting forms are made of, for records with a hand-made layout.
  // Writes or reads the preamble of cls when it is the first object of that class in
  // this archive; answers the class version in force for cls.
  uint8_t Preamble(SavedClass cls);
  // A container's count. Reading fails with "stream error" when count elements of at least
  // min_element_size bytes each cannot fit in the bytes left.
  void Count(const char* name, uint32_t& count, std::size_t min_element_size);
  void ItemVersion(uint32_t& version);

protected:
  explicit Archive(bool loading);

  // Moves size bytes to or from the archive; reading throws "stream error" at the end.
  virtual void Raw(void* data, std::size_t size) = 0;
  // Bytes not yet read (reading only).
  virtual std::size_t Left() const = 0;

private:
  void Value(const char* name, bool& value);
  void Value(const char* name, int8_t& value);
  void Value(const char* name, uint8_t& value);
  void Value(const char* name, int16_t& value);
  void Value(const char* name, uint16_t& value);
  void Value(const char* name, int32_t& value);
  void Value(const char* name, uint32_t& value);
  void Value(const char* name, int64_t& value);
  void Value(const char* name, uint64_t& value);
  void Value(const char* name, float& value);
  void Value(const char* name, double& value);
  void Value(const char* name, std::string& value);
  void Uuid(const char* name, uint8_t (&bytes)[16]);
  void Uuid(const char* name, std::array<uint8_t, 16>& bytes);
  // A fixed array's count: reading fails for a stored count above capacity.
  uint32_t ArrayCount(const char* name, std::size_t capacity, std::size_t element_size);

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
        Value(name, value);
      } else {
        F fixed = static_cast<F>(value);
        Value(name, fixed);
        value = static_cast<T>(fixed);
      }
    }
  }

  template <class T>
  void Visit(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || detail::is_number<T>::value) {
      Number(name, value);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(sizeof(T) <= 4, "enumerations are stored in 4 bytes");
      int32_t raw = static_cast<int32_t>(value);
      Value(name, raw);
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
    for (uint32_t i = 0; i < n; ++i) Number(name, values[i]);
  }

  template <class T, class A>
  void Visit(const char* name, std::vector<T, A>& values) {
    if constexpr (std::is_same_v<T, bool>) {
      static_assert(sizeof(T) == 0, "no save encoding for a vector of bool");
    } else if constexpr (detail::is_number<T>::value) {
      uint32_t count = static_cast<uint32_t>(values.size());
      Count(name, count, sizeof(T));
      if (_loading) values.resize(count);  // checked against the bytes left
      for (T& v : values) Number(name, v);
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
        values.clear();
        for (uint32_t i = 0; i < count; ++i) {
          T v{};
          Visit("item", v);
          values.insert(values.end(), std::move(v));
        }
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
      values.clear();
      for (uint32_t i = 0; i < count; ++i) {
        std::pair<std::string, V> item{};
        Pair(pair_cls, item.first, item.second);
        values.insert(values.end(), std::move(item));
      }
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
  uint8_t _current_version = 0;
  // Per class: -1 until its first object, then the version in force.
  std::array<int16_t, kSavedClassCount> _met{};
  IArchiveTrace* _trace = nullptr;
};

}  // namespace save
