# Phone-number sign-in: the account handler's sign-in steps, the country database and the
# registration screens.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/sign_in.cpp AND TARGET fennick_parse AND TARGET fennick_records)
  add_library(fennick_signin STATIC
    ${CMAKE_CURRENT_LIST_DIR}/account_handler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/database_handler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sign_in.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_registration.cpp)
  target_include_directories(fennick_signin PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(fennick_signin
    PUBLIC fennick_records fennick_parse fennick_dynamodb fennick_shell engine engine_native
           engine_widget engine_storage engine_crypto
    PRIVATE fennick_warnings)
endif()
