# The back-end client: record operations and named functions over the table-service client.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_client.cpp)
  add_library(fennick_parse STATIC backend_client.cpp server_time.cpp)
  target_include_directories(fennick_parse PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(fennick_parse
    PUBLIC fennick_dynamodb engine_core engine_net nlohmann_json::nlohmann_json
    PRIVATE engine_crypto fennick_warnings)
endif()
