# The stored records: the session and app-global files, and the device id.
add_library(fennick_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/device_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jsonenc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records.cpp)
target_include_directories(fennick_records PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(fennick_records
  PUBLIC engine_core engine_storage engine_crypto nlohmann_json::nlohmann_json
  PRIVATE fennick_warnings)
