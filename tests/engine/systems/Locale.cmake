# The locale, text and empty particle systems, and the language record they answer from.
zant_test_suite(zant_locale_system_tests LABEL unit SANITIZED)
target_sources(zant_locale_system_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/locale/CLocaleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale/CLocaleSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale/LocaleTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locale/TextAndPyroSystemTest.cpp)
