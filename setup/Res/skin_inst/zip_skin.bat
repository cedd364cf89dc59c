@7z a -tzip ..\skin.zip *.xml *.png install.ico
