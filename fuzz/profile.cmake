# Profile, configuration and macro file readers over arbitrary bytes.
tarvix_fuzz(fuzz_profile_readers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile/ReadersFuzz.cpp
  LIBS tarvix_profile tarvix_macro)
